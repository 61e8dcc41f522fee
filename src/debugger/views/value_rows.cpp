/*
 * Evaluates an expression and spreads the result over rows by the kind of its type. Members and
 * elements are not decoded here: their own expressions, such as "p->x" or "a[3]", are built and
 * given back to the evaluator. A part that fails therefore gets a failure text in its row while
 * the rest of the table stands. Only a failure of the whole expression clears ok.
 */
#include "debugger/views/value_rows.h"

#include <algorithm>
#include <cstdio>

#include "debugger/dbginfo/debug_info.h"

namespace vexal::debugger {

namespace {

std::string Hex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", v);
  return text;
}

std::string Flat(std::string s) {
  std::replace(s.begin(), s.end(), '\n', ' ');
  return s;
}

bool IsAggregateLeaf(std::uint16_t leaf) {
  return leaf == dbginfo::kLfStructure || leaf == dbginfo::kLfUnion || leaf == dbginfo::kLfArray;
}

}  // namespace

ValueTable ExpandValue(EvalContext& c, const std::string& expression) {
  ValueTable out;
  EvalResult r = Evaluate(c, expression);
  if (!r.ok) {
    out.error = r.error;
    return out;
  }
  out.ok = true;
  out.caption = expression;
  const ValueDesc& v = r.value;
  if (v.inRegister) {
    // The text is split at its first colon: "eax:5" would give the name "eax" and the value "5".
    std::size_t colon = r.valueText.find(':');
    if (colon == std::string::npos) out.rows.push_back({"register", r.valueText});
    else out.rows.push_back({r.valueText.substr(0, colon), r.valueText.substr(colon + 1)});
    return out;
  }
  const dbginfo::DbgTypes& types = c.info.TypesOf(v.module);
  std::string path = expression;
  std::uint32_t type = v.type;
  // Type numbers below 0x1000 are primitive and have no record to look up, so they keep leaf 0 and
  // reach the plain row at the end.
  std::uint16_t leaf = type >= 0x1000 ? types.Leaf(type) : 0;
  if (leaf == dbginfo::kLfPointer) {
    std::uint32_t pointee = types.Pointee(type).value_or(0);
    if (r.valueText == "NULL") {
      out.rows.push_back({Hex(v.address), "NULL"});
      return out;
    }
    // Type and leaf are switched to the pointee, so the structure branch below serves both cases.
    // Pointers to arrays or to primitive types keep their pointer leaf and end as one plain row.
    if (pointee >= 0x1000 && IsAggregateLeaf(types.Leaf(pointee)) && types.Leaf(pointee) != dbginfo::kLfArray) {
      // A structure behind a pointer: its members through "->".
      type = pointee;
      leaf = types.Leaf(pointee);
      path = expression + "->";
    }
  } else if (leaf == dbginfo::kLfStructure || leaf == dbginfo::kLfUnion) {
    path = expression + ".";
  }
  if (leaf == dbginfo::kLfStructure || leaf == dbginfo::kLfUnion) {
    auto a = types.Aggregate(type);
    if (!a) return out;
    std::string tag(a->name);
    out.caption = std::string(leaf == dbginfo::kLfStructure ? "structure " : "union ") + tag + " " + expression;
    types.Members(a->fieldList, [&](const dbginfo::TypeMemberView& m) {
      // Entries that are not data members are skipped, and returning early here also enforces the
      // row limit.
      if (m.leaf != dbginfo::kLfMember || out.rows.size() >= kMaxValueRows) return;
      std::string member = path + std::string(m.name);
      EvalResult e = Evaluate(c, member);
      bool aggregate = m.type >= 0x1000 && IsAggregateLeaf(types.Leaf(m.type));
      std::string value = !e.ok ? "<evaluation failed>" : aggregate ? Hex(e.value.address) : Flat(e.valueText);
      out.rows.push_back({std::string(m.name), value, aggregate});
    });
    return out;
  }
  if (leaf == dbginfo::kLfArray) {
    auto a = types.Aggregate(type);
    if (!a) return out;
    std::uint32_t e = a->elementType;
    if (e == 0x10 || e == 0x20 || e == 0x70) {
      // The text is cut at the first " = ", whose three characters are left out of both parts.
      std::size_t eq = r.valueText.find(" = ");
      out.rows.push_back({eq == std::string::npos ? "[]" : r.valueText.substr(0, eq),
                          eq == std::string::npos ? r.valueText : r.valueText.substr(eq + 3)});
      return out;
    }
    std::uint32_t size = e < 0x1000 ? dbginfo::PrimitiveSize(e) : types.SizeOf(e);
    // A zero element size gives no rows instead of a division by zero. An array of 40 bytes with
    // 4-byte elements gives 10.
    std::uint64_t count = size && a->byteSize > 0 ? static_cast<std::uint64_t>(a->byteSize) / size : 0;
    for (std::uint64_t k = 0; k < count && out.rows.size() < kMaxValueRows; ++k) {
      std::string index = "[" + std::to_string(k) + "]";
      EvalResult el = Evaluate(c, expression + index);
      out.rows.push_back({index, el.ok ? Flat(el.valueText) : "<evaluation failed>"});
    }
    return out;
  }
  out.rows.push_back({Hex(v.address), Flat(r.valueText)});
  return out;
}

}  // namespace vexal::debugger
