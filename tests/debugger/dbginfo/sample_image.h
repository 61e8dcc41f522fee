// A small program described through the debug information writer: three modules (one without
// code), procedures with parameters, locals and a register variable, statics, a string
// constant, globals, the usual kinds of types, COFF symbols and two imports. The tests build
// it, change what they need, and read it back.
#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "debugger/dbgwriter/dbgwriter.h"

namespace vexal::testing {

namespace w = vexal::dbgwriter;

struct SampleProgram {
  w::ImageLayout layout;
  std::vector<w::CoffSymbol> symbols;
  w::CodeViewInfo info;
  // Type indices of the sample's types.
  std::uint16_t point = 0, node = 0, nodePointer = 0, number = 0, colour = 0, table = 0,
                adder = 0, cycle = 0;

  SampleProgram() {
    layout.code.assign(0x100, 0x90);
    layout.data.assign(0x40, 0);
    layout.entryOffset = 0;
    layout.imports = {{"kernel32.dll", {"ExitProcess", "GetTickCount"}}};

    w::TypeTable& t = info.types;
    point = t.AddStructure("point", 8, {{"x", w::kInt, 0}, {"y", w::kInt, 4}});
    node = t.DeclareStructure();
    nodePointer = t.AddPointer(node);
    t.DefineStructure(node, "node", 8, {{"next", nodePointer, 0}, {"value", w::kInt, 4}});
    number = t.AddUnion("number", 8, {{"i", w::kInt, 0}, {"d", w::kDouble, 0}});
    colour = t.AddEnum("colour", w::kInt, {{"red", 0}, {"green", 1}, {"far", 100000}});
    table = t.AddArray(w::kInt, 40, "table");
    adder = t.AddProcedure(w::kInt, {w::kInt, w::kInt});
    cycle = t.AddPointer(0x1000 + static_cast<std::uint16_t>(t.Count()));  // points at itself

    w::Module main;
    main.name = "main.obj";
    main.sourceFile = "C:\\src\\main.c";
    main.codeOffset = 0;
    main.codeSize = 0x80;
    main.lines = {{0x00, 10}, {0x10, 11}, {0x20, 13}, {0x30, 14}, {0x40, 20}, {0x50, 21}, {0x60, 23}};
    w::Procedure mainProc{"_main", true, 1, 0x00, 0x40, 3, 0x3E, adder,
                          {{"argc", w::kInt, 8}, {"argv", w::kCharPointer, 12},
                           {"origin", point, -8}, {"i", w::kInt, 0, true, 17}}};
    w::Procedure helper{"_helper", false, 1, 0x40, 0x40, 3, 0x3E, 0, {{"list", nodePointer, 8}}};
    main.procedures = {mainProc, helper};
    main.statics = {{"counter", 2, 0x10, w::kInt}};
    main.constants = {{"GREETING", "hello"}};

    w::Module util;
    util.name = "util.obj";
    util.sourceFile = "C:\\src\\util.c";
    util.codeOffset = 0x80;
    util.codeSize = 0x40;
    util.lines = {{0x80, 5}, {0x90, 6}, {0xA0, 8}};
    util.procedures = {{"_add@8", true, 1, 0x80, 0x40, 3, 0x3E, adder,
                        {{"a", w::kInt, 8}, {"b", w::kInt, 12}}}};
    util.statics = {{"counter", 2, 0x14, w::kLong}};

    w::Module empty;
    empty.name = "empty.obj";
    empty.sourceFile = "C:\\src\\empty.c";

    info.modules = {main, util, empty};
    info.globals = {{"total", 2, 0x00, w::kInt}, {"shape", 2, 0x08, point},
                    {"colours", 2, 0x18, table}, {"value", 2, 0x20, number}};
    info.publics = {{"_total", 2, 0x00, 0}};

    symbols = {{"_main", 0x00, 1, w::kCoffFunctionType, w::kCoffExternal, 0},
               {"_helper", 0x40, 1, w::kCoffFunctionType, w::kCoffStatic, 1},
               {"_add@8", 0x80, 1, w::kCoffFunctionType, w::kCoffExternal, 0},
               {"_ExitProcess@4", w::ImportStubOffset(layout, 0), 1, w::kCoffFunctionType,
                w::kCoffExternal, 0},
               {"_GetTickCount@0", w::ImportStubOffset(layout, 1), 1, w::kCoffFunctionType,
                w::kCoffExternal, 0},
               {"_total", 0x00, 2, 0, w::kCoffExternal, 0}};
  }

  std::vector<std::uint8_t> Build() const { return w::BuildImage(layout, symbols, info).result.bytes; }
};

// The image as the system would load it: every section at its address, and each import slot
// holding `firstTarget + 0x10 * k`.
class LoadedImage {
 public:
  LoadedImage(std::span<const std::uint8_t> file, std::uint32_t base, std::uint32_t firstTarget);
  bool Read(std::uint32_t address, std::span<std::uint8_t> out) const;

 private:
  std::map<std::uint32_t, std::uint8_t> bytes_;
};

}  // namespace vexal::testing
