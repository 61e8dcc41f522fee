/* The bridge to the embedded compiler's internals (see tcc_bridge.h). */
#include "tcc.h"
#include "tcc_bridge.h"

#undef symtab_section

/* Wraps the embedded compiler's state so that drivers can create it, adjust it, run the
   preprocessor and read the symbol table without its internal headers. Settings such as packing
   and header collection go in before a file is added, and header names and symbols are read
   afterwards, while the state still exists. */
struct TCCState* ocm_bridge_new(const char* root, const char* options, int outputType, void* opaque,
                                OcmMessageFn fn) {
  TCCState* s = tcc_new();
  if (!s) return 0;
  tcc_set_lib_path(s, root);
  tcc_set_error_func(s, opaque, fn);
  if (options && options[0]) tcc_set_options(s, options);
  tcc_set_output_type(s, outputType);
  return s;
}

void ocm_bridge_delete(struct TCCState* s) { tcc_delete(s); }

void ocm_bridge_set_packing(struct TCCState* s, int packing) {
  cstr_printf(&s->cmdline_incl, "#pragma pack(%d)\n", packing);
}

void ocm_bridge_collect_headers(struct TCCState* s) { s->gen_deps = 1; }

/* The index is checked against the count, so a caller can step i up from 0 until it gets 0 back. */
const char* ocm_bridge_header(struct TCCState* s, int i) {
  return i >= 0 && i < s->nb_target_deps ? s->target_deps[i] : 0;
}

int ocm_bridge_preprocess(struct TCCState* s, const char* path) {
  FILE* sink = fopen("NUL", "w");
  int r, filetype = s->filetype;
  if (!sink) return -1;
  s->ppfp = sink;
  /* Read as C whatever the extension: a resource script's includes are listed too. */
  s->filetype = AFF_TYPE_C;
  r = tcc_add_file(s, path);
  s->filetype = filetype;
  fclose(sink);
  /* The stream just closed must not stay in the state, where later output would go to it. */
  s->ppfp = stdout;
  return r;
}

int ocm_bridge_preprocess_to(struct TCCState* s, const char* path, const char* out) {
  FILE* f = fopen(out, "wb");
  int r;
  if (!f) return -1;
  s->ppfp = f;
  r = tcc_add_file(s, path);
  s->ppfp = stdout;
  /* Buffered text may fail to reach the disk only at the close, so that counts as a failure too. */
  if (fclose(f) != 0) r = -1;
  return r;
}

int ocm_bridge_defines(struct TCCState* s, const char* name) {
  int i = find_elf_sym(s->symtab_section, name);
  /* Index 0 is ELF's reserved null symbol, so it can stand for "not found". */
  if (!i) return 0;
  return ((ElfW(Sym)*)s->symtab_section->data)[i].st_shndx != SHN_UNDEF;
}

void ocm_bridge_symbols(struct TCCState* s, void* opaque, OcmSymbolFn fn) {
  Section* st = s->symtab_section;
  ElfW(Sym)* sym;
  int n = st->data_offset / sizeof(ElfW(Sym));
  int i;
  for (i = 1; i < n; ++i) {
    const char* name;
    sym = (ElfW(Sym)*)st->data + i;
    name = (const char*)st->link->data + sym->st_name;
    if (!name[0] || sym->st_shndx == SHN_UNDEF) continue;
    fn(opaque, name, (unsigned long)sym->st_value, sym->st_shndx, ELFW(ST_TYPE)(sym->st_info),
       ELFW(ST_BIND)(sym->st_info));
  }
}
