/* The few things the drivers need from the embedded compiler beyond its public interface
   (libtcc.h): the header list of a compilation, the default structure packing, the symbols of a
   linked program and a preprocess-only run. Plain C, so the drivers never see the compiler's
   internal headers. */
#pragma once
#ifdef __cplusplus
extern "C" {
#endif

struct TCCState;
typedef void (*OcmMessageFn)(void* opaque, const char* message);
typedef void (*OcmSymbolFn)(void* opaque, const char* name, unsigned long value, int section,
                            int type, int binding);

/* A compiler state for output type `outputType` (libtcc's TCC_OUTPUT_*) whose headers and
   libraries are under `root` (root\include, root\lib); messages go to `fn`. `options` (compiler
   options such as "-g") are applied before the output type, which reads some of them. */
struct TCCState* ocm_bridge_new(const char* root, const char* options, int outputType, void* opaque,
                                OcmMessageFn fn);
void ocm_bridge_delete(struct TCCState* s);
void ocm_bridge_set_packing(struct TCCState* s, int packing);
void ocm_bridge_collect_headers(struct TCCState* s);
/* After the compilation: the i-th file read (the source first), or 0 past the end. */
const char* ocm_bridge_header(struct TCCState* s, int i);
/* Preprocesses `path` as C whatever its extension, discarding the text (for the header list).
   Returns 0 on success. */
int ocm_bridge_preprocess(struct TCCState* s, const char* path);
/* Preprocesses `path` into the file `out`. Returns 0 on success. */
int ocm_bridge_preprocess_to(struct TCCState* s, const char* path, const char* out);
int ocm_bridge_defines(struct TCCState* s, const char* name);  /* 1 when `name` is defined */
/* After tcc_output_file: every named symbol with its final address. */
void ocm_bridge_symbols(struct TCCState* s, void* opaque, OcmSymbolFn fn);

#ifdef __cplusplus
}
#endif
