/* Lumetra: RTF documents (and plain text) to UTF-8 text, from memory, a file descriptor or
 * chunks fed in order.
 *
 * Every function may be called from many threads at once; a lumetra_stream belongs to one
 * thread at a time. Nothing is kept between calls, nothing is printed, no signal or locale is
 * touched. Link with `pkg-config --cflags --libs lumetra`. */
#ifndef LUMETRA_LUMETRA_H
#define LUMETRA_LUMETRA_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define LUMETRA_API __attribute__((visibility("default")))
#else
#define LUMETRA_API
#endif

/* How a call ended: what the functions return, and lumetra_result.error. */
typedef enum lumetra_error {
    LUMETRA_OK = 0,
    LUMETRA_ERROR_ARGUMENT = 1,  /* a null pointer where one is needed, an unknown option value */
    LUMETRA_ERROR_CODE_PAGE = 2, /* options.code_page names no code page this system decodes */
    LUMETRA_ERROR_READ = 3,      /* the input could not be read ("Failed to Load Stream. ...") */
    LUMETRA_ERROR_OUTPUT = 4,    /* the write callback returned non-zero */
    LUMETRA_ERROR_MEMORY = 5,    /* out of memory */
    LUMETRA_ERROR_STATE = 6,     /* a stream fed after it was finished or after it failed */
    LUMETRA_ERROR_INTERNAL = 7   /* a fault of the library itself; the message says what */
} lumetra_error;

/* What a conversion noticed beyond its text (lumetra_result.outcome, bit flags). A text with
 * none of them carries the whole source. */
enum {
    /* Read as plain text, some bytes could not be carried into the text: invalid in the
     * encoding they were read in, NUL, or control characters other than TAB, CR, LF and FF.
     * Such a source is most likely no text at all (an archive, a picture, random bytes). */
    LUMETRA_NOT_ALL_CARRIED = 1,
    /* The RTF document ended before its last closing brace: a cut file, whose rest is lost. */
    LUMETRA_UNTERMINATED = 2,
    /* More than blanks followed the RTF document's closing brace; they were not converted. */
    LUMETRA_TRAILING_CONTENT = 4
};

typedef enum lumetra_eol {
    LUMETRA_EOL_LF = 0,  /* "\n", the default */
    LUMETRA_EOL_CRLF = 1 /* "\r\n", as word processors export text */
} lumetra_eol;

/* The choices of a conversion. Fill it with lumetra_options_init, then change fields; a
 * null pointer in place of options means the defaults. `size` lets later versions add
 * fields: fields beyond it keep their defaults. */
typedef struct lumetra_options {
    size_t size;    /* sizeof(lumetra_options) */
    int eol;        /* a lumetra_eol; default LUMETRA_EOL_LF */
    int final_eol;  /* non-zero (default): a text that is not empty ends with a line end */
    int code_page;  /* Windows code page of plain text without a byte-order mark (1252, 932,
                       65001 for UTF-8, ...); 0 (default): the locale's character set, where
                       the C locale counts as UTF-8. RTF documents name their own. */
    int keep_notes; /* non-zero (default): footnotes and endnotes follow the body, their marks
                       ("[1]") stand in it; 0 leaves both out */
} lumetra_options;

/* How a conversion ended, filled by every call that takes one (a null pointer is allowed). */
typedef struct lumetra_result {
    int error;         /* a lumetra_error, the same as the call returned */
    unsigned outcome;  /* LUMETRA_NOT_ALL_CARRIED | LUMETRA_UNTERMINATED | ... */
    int sys_errno;     /* the system's error number of a LUMETRA_ERROR_READ, else 0 */
    char message[256]; /* why, in English (UTF-8, NUL-terminated); empty when error is 0 */
} lumetra_result;

/* Receives the text in order, in chunks that never end inside a UTF-8 sequence. Returns 0 to
 * go on; anything else ends the conversion with LUMETRA_ERROR_OUTPUT. */
typedef int (*lumetra_write_fn)(void* user, const char* utf8, size_t size);

/* The library's version, "MAJOR.MINOR.PATCH". */
LUMETRA_API const char* lumetra_version(void);

/* Sets `options` to the defaults (size included). */
LUMETRA_API void lumetra_options_init(lumetra_options* options);

/* Converts the document of `size` bytes at `data`. On LUMETRA_OK `*text` is the text (NUL-
 * terminated, `*text_size` bytes without the NUL), to be released with lumetra_free; on an
 * error it is NULL. Malformed RTF still gives its text: errors are about arguments and
 * resources, never about what the bytes hold. */
LUMETRA_API int lumetra_convert(const void* data, size_t size, const lumetra_options* options,
                                char** text, size_t* text_size, lumetra_result* result);

/* Releases a text of lumetra_convert; NULL is allowed. */
LUMETRA_API void lumetra_free(void* text);

/* Reads `fd` to its end (or to the document's end) and hands the text to `write` as it goes,
 * in memory that stays small whatever the document's size. `fd` stays open. */
LUMETRA_API int lumetra_convert_fd(int fd, const lumetra_options* options, lumetra_write_fn write,
                                   void* user, lumetra_result* result);

/* A conversion fed in chunks of any size: for input that comes from elsewhere than a file
 * descriptor. Memory stays small whatever the document's size. */
typedef struct lumetra_stream lumetra_stream;

/* NULL on an error (said in `result`). */
LUMETRA_API lumetra_stream* lumetra_stream_new(const lumetra_options* options,
                                               lumetra_write_fn write, void* user,
                                               lumetra_result* result);
/* Hands the next `size` bytes over; text may reach `write` during the call. */
LUMETRA_API int lumetra_stream_feed(lumetra_stream* stream, const void* data, size_t size,
                                    lumetra_result* result);
/* Ends the input: the rest of the text reaches `write`, and `result` gets the outcome. */
LUMETRA_API int lumetra_stream_finish(lumetra_stream* stream, lumetra_result* result);
/* Releases the stream, finished or not; NULL is allowed. */
LUMETRA_API void lumetra_stream_free(lumetra_stream* stream);

#ifdef __cplusplus
}
#endif

#endif /* LUMETRA_LUMETRA_H */
