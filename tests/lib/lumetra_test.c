/* The C interface as a C program sees it: only the public header, built as C99. */
#define _POSIX_C_SOURCE 200809L
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <lumetra/lumetra.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* Raised by CHECK and turned into the exit status by main. It is a plain int with no lock, so only
   the main thread may use CHECK; the workers in convert_all count into a slot of their own
   instead. */
static int failures = 0;

/* Reports and carries on, so the lines after a failed check still run and pointers have to be
   tested again before use. The do/while wrapper makes it a single statement, which lets it stand
   as the body of an unbraced for, as in test_stream. */
#define CHECK(cond)                                                                                \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            fprintf(stderr, "%s:%d: %s failed\n", __FILE__, __LINE__, #cond);                      \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

/* Converts a NUL-terminated document; returns the text (or NULL) and fills `r`. */
static char* convert_text(const char* doc, const lumetra_options* o, lumetra_result* r) {
    char* text = NULL;
    size_t size = 0;
    if (lumetra_convert(doc, strlen(doc), o, &text, &size, r) != LUMETRA_OK)
        return NULL;
    /* The lengths differ if the text holds a NUL or the reported size is wrong. Either way the
       caller sees NULL, although `r` may still say LUMETRA_OK, and the text is released here
       because nobody else gets the pointer. */
    if (strlen(text) != size) {
        lumetra_free(text);
        return NULL;
    }
    return text;
}

/* A write callback that appends to a growing buffer; `stop_after` > 0 asks to stop. */
struct collect {
    /* Belongs to the test, which frees it. It stays NULL until the first call, so tests check it
       before strcmp. */
    char* data;
    size_t size;
    int calls;
    int stop_after;
    int split_utf8; /* a chunk ended inside a UTF-8 sequence */
};

/* Returns 0 to go on and nonzero to stop; test_fd shows the stop coming back as
   LUMETRA_ERROR_OUTPUT. */
static int collect_write(void* user, const char* utf8, size_t size) {
    struct collect* c = user;
    /* The extra byte is for the terminator that keeps `data` usable as a C string; `size` does not
       count it. The result goes to `grown` first, so that when realloc fails the old block is
       still reachable through `c->data` and can be freed. */
    char* grown = realloc(c->data, c->size + size + 1);
    if (grown == NULL)
        return 1;
    c->data = grown;
    memcpy(c->data + c->size, utf8, size);
    c->size += size;
    c->data[c->size] = '\0';
    /* A last byte with both top bits set is a lead byte whose continuation bytes are not in this
       chunk. For C3 A9, a chunk ending in C3 gives C0 and sets the flag, while one ending in A9
       gives 80 and does not. */
    if (size > 0 && ((unsigned char)utf8[size - 1] & 0xC0) == 0xC0)
        c->split_utf8 = 1;
    ++c->calls;
    /* The chunk has already been stored when a stop is asked for: with stop_after 1, the first
       call keeps its bytes and returns 1. */
    return c->stop_after > 0 && c->calls >= c->stop_after;
}

/* The \chftn in the body comes out as [1], and the footnote's own text moves below the body after
   a blank line. With notes off, both the mark and the note vanish. */
static const char* kNotes = "{\\rtf1\\ansi Text\\chftn{\\footnote\\chftn Note.}\\par Next\\par}";

static void test_options(void) {
    /* A table of option choices and the texts they give for one document with a note. */
    struct {
        int eol, final_eol, keep_notes;
        const char* expected;
    } cases[] = {
        {LUMETRA_EOL_LF, 1, 1, "Text[1]\nNext\n\n[1] Note.\n"},
        {LUMETRA_EOL_CRLF, 1, 1, "Text[1]\r\nNext\r\n\r\n[1] Note.\r\n"},
        {LUMETRA_EOL_LF, 1, 0, "Text\nNext\n"},
        {LUMETRA_EOL_LF, 0, 0, "Text\nNext"},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        lumetra_options o;
        lumetra_result r;
        /* Has to come before the fields are set: it fills in the rest of the structure, including
           the `size` that test_errors shows being refused when zero. */
        lumetra_options_init(&o);
        o.eol = cases[i].eol;
        o.final_eol = cases[i].final_eol;
        o.keep_notes = cases[i].keep_notes;
        char* text = convert_text(kNotes, &o, &r);
        CHECK(text != NULL && strcmp(text, cases[i].expected) == 0);
        if (text != NULL && strcmp(text, cases[i].expected) != 0)
            fprintf(stderr, "  case %zu gave [%s]\n", i, text);
        /* The result is filled on success too, with no outcome flags and an empty message. */
        CHECK(r.error == LUMETRA_OK && r.outcome == 0 && r.message[0] == '\0');
        lumetra_free(text);
    }
    /* Null options are the defaults; an empty document gives an empty text, no line end. */
    lumetra_result r;
    char* text = convert_text(kNotes, NULL, &r);
    /* Row 0 is LF, a final line end and notes kept, so this comparison pins down those three
       defaults. */
    CHECK(text != NULL && strcmp(text, cases[0].expected) == 0);
    lumetra_free(text);
    text = convert_text("", NULL, &r);
    CHECK(text != NULL && text[0] == '\0');
    lumetra_free(text);
}

static void test_code_page(void) {
    lumetra_options o;
    lumetra_result r;
    lumetra_options_init(&o);
    /* Plain text without a mark is read in the code page asked for; RTF names its own. */
    o.code_page = 1252;
    char* text = convert_text("caf\xe9", &o, &r);
    CHECK(text != NULL && strcmp(text, "caf\xc3\xa9\n") == 0);
    lumetra_free(text);
    o.code_page = 1251;
    /* In code page 1251 the byte E9 is a Cyrillic letter, so getting an e with an acute accent
       proves that \ansicpg1252 overrode the option. */
    text = convert_text("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9}", &o, &r);
    CHECK(text != NULL && strcmp(text, "caf\xc3\xa9\n") == 0);
    lumetra_free(text);
    o.code_page = 932;
    /* Two double-byte characters: 93 FA becomes E6 97 A5 and 96 7B becomes E6 9C AC. The trail
       byte 7B is also ASCII '{', so it must be consumed with its lead byte and not read on its
       own. */
    text = convert_text("\x93\xfa\x96\x7b", &o, &r); /* "Japan" in Shift-JIS */
    CHECK(text != NULL && strcmp(text, "\xe6\x97\xa5\xe6\x9c\xac\n") == 0);
    lumetra_free(text);
    /* The C locale (this program sets none) reads plain text as UTF-8. */
    text = convert_text("caf\xc3\xa9", NULL, &r);
    CHECK(text != NULL && strcmp(text, "caf\xc3\xa9\n") == 0 && r.outcome == 0);
    lumetra_free(text);
}

static void test_outcomes(void) {
    struct {
        const char* doc;
        /* Zero means "measure with strlen". The PK row gives its 9 bytes outright because it holds
           a NUL, at which strlen would stop after 4. */
        size_t size;
        /* Flags that come with a successful call: a cut-off or overlong document still yields its
           text. Whitespace after the closing brace is not trailing content, as the fourth row
           shows. */
        unsigned outcome;
        /* NULL means that some text must come back, whatever it says. */
        const char* expected;
    } cases[] = {
        {"{\\rtf1 whole}", 0, 0, "whole\n"},
        {"{\\rtf1 cut {\\b off", 0, LUMETRA_UNTERMINATED, "cut off\n"},
        {"{\\rtf1 one}{\\rtf1 two}", 0, LUMETRA_TRAILING_CONTENT, "one\n"},
        {"{\\rtf1 one}\r\n\t \n", 0, 0, "one\n"},
        {"PK\x03\x04\x00\x01zip", 9, LUMETRA_NOT_ALL_CARRIED, NULL},
        {"bad \xff utf-8", 0, LUMETRA_NOT_ALL_CARRIED, NULL},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const size_t size = cases[i].size ? cases[i].size : strlen(cases[i].doc);
        char* text = NULL;
        size_t n = 0;
        lumetra_result r;
        CHECK(lumetra_convert(cases[i].doc, size, NULL, &text, &n, &r) == LUMETRA_OK);
        CHECK(r.error == LUMETRA_OK && r.outcome == cases[i].outcome);
        if (r.outcome != cases[i].outcome)
            fprintf(stderr, "  case %zu: outcome %u\n", i, r.outcome);
        CHECK(text != NULL && (cases[i].expected == NULL || strcmp(text, cases[i].expected) == 0));
        lumetra_free(text);
    }
}

static void test_errors(void) {
    lumetra_options o;
    lumetra_result r;
    /* Starts out non-null so that the check below proves a failed call resets it to NULL. It
       points at a literal and must not be freed. */
    char* text = (char*)"untouched";
    size_t n = 0;

    lumetra_options_init(&o);
    o.eol = 7;
    CHECK(lumetra_convert("x", 1, &o, &text, &n, &r) == LUMETRA_ERROR_ARGUMENT);
    CHECK(text == NULL && r.error == LUMETRA_ERROR_ARGUMENT && strstr(r.message, "eol") != NULL);

    lumetra_options_init(&o);
    o.code_page = 4242;
    CHECK(lumetra_convert("x", 1, &o, &text, &n, &r) == LUMETRA_ERROR_CODE_PAGE);
    CHECK(strstr(r.message, "4242") != NULL);

    /* The bad code page is still set here, yet the argument error is expected, so the size has to
       be judged before the code page. */
    o.size = 0; /* a structure never initialised */
    CHECK(lumetra_convert("x", 1, &o, &text, &n, &r) == LUMETRA_ERROR_ARGUMENT);
    CHECK(lumetra_convert(NULL, 1, NULL, &text, &n, &r) == LUMETRA_ERROR_ARGUMENT);
    CHECK(lumetra_convert("x", 1, NULL, NULL, &n, &r) == LUMETRA_ERROR_ARGUMENT);
    /* Without a result structure the return value still says it. */
    CHECK(lumetra_convert("x", 1, &o, &text, &n, NULL) == LUMETRA_ERROR_ARGUMENT);
    /* Descriptor 0 is standard input, so the missing callback must be refused before anything is
       read, or the test could wait for input. */
    CHECK(lumetra_convert_fd(0, NULL, NULL, NULL, &r) == LUMETRA_ERROR_ARGUMENT);
    CHECK(lumetra_stream_new(NULL, NULL, NULL, &r) == NULL && r.error == LUMETRA_ERROR_ARGUMENT);
    CHECK(lumetra_stream_feed(NULL, "x", 1, &r) == LUMETRA_ERROR_ARGUMENT);
    /* Like free, both release functions must accept NULL; returning normally is the whole test. */
    lumetra_stream_free(NULL);
    lumetra_free(NULL);
}

static void test_fd(const char* dir) {
    char path[4096];
    snprintf(path, sizeof path, "%s/lumetra_test_fd.rtf", dir);
    FILE* f = fopen(path, "wb");
    CHECK(f != NULL);
    if (f == NULL)
        return;
    fputs(kNotes, f);
    /* Closing flushes the buffered bytes, which must be in the file before it is opened again
       below. */
    fclose(f);

    struct collect c = {0};
    lumetra_result r;
    int fd = open(path, O_RDONLY);
    CHECK(lumetra_convert_fd(fd, NULL, collect_write, &c, &r) == LUMETRA_OK);
    CHECK(c.data != NULL && strcmp(c.data, "Text[1]\nNext\n\n[1] Note.\n") == 0);
    /* The conversion leaves the descriptor open, so closing it is the caller's job. */
    close(fd);
    free(c.data);

    /* A descriptor that cannot be read: the reason and the system's number. */
    struct {
        /* -1 is not a descriptor at all. A directory can be opened read-only, but reading from it
           fails with EISDIR, so the second row tests a failure of the read itself. */
        int fd;
        int err;
    } bad[] = {{-1, EBADF}, {open(dir, O_RDONLY), EISDIR}};
    for (size_t i = 0; i < sizeof bad / sizeof bad[0]; ++i) {
        struct collect none = {0};
        CHECK(lumetra_convert_fd(bad[i].fd, NULL, collect_write, &none, &r) == LUMETRA_ERROR_READ);
        CHECK(r.sys_errno == bad[i].err && strstr(r.message, "Failed to Load Stream") != NULL);
        free(none.data);
        if (bad[i].fd >= 0)
            close(bad[i].fd);
    }

    /* A callback that stops: the conversion ends there. */
    struct collect stop = {0};
    stop.stop_after = 1;
    fd = open(path, O_RDONLY);
    CHECK(lumetra_convert_fd(fd, NULL, collect_write, &stop, &r) == LUMETRA_ERROR_OUTPUT);
    /* After the callback asks to stop it must not be called again, not even for the rest of the
       text. */
    CHECK(stop.calls == 1);
    close(fd);
    free(stop.data);
    unlink(path);
}

/* Fed one byte at a time, a document gives the text it gives whole, in chunks that never cut
 * a UTF-8 sequence. */
static void test_stream(void) {
    const char* doc =
        "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\u8364? {\\*\\skip x}\\uc2\\u26085\\'3f\\'3f "
        "\\'93\\'fa\\par \\u-3913?}";
    lumetra_result r;
    char* whole = convert_text(doc, NULL, &r);
    CHECK(whole != NULL);

    struct collect c = {0};
    lumetra_stream* s = lumetra_stream_new(NULL, collect_write, &c, &r);
    CHECK(s != NULL && r.error == LUMETRA_OK);
    for (const char* p = doc; *p != '\0'; ++p)
        CHECK(lumetra_stream_feed(s, p, 1, &r) == LUMETRA_OK);
    CHECK(lumetra_stream_finish(s, &r) == LUMETRA_OK && r.outcome == 0);
    CHECK(c.data != NULL && whole != NULL && strcmp(c.data, whole) == 0);
    CHECK(!c.split_utf8);
    /* A finished stream takes no more. */
    CHECK(lumetra_stream_feed(s, "x", 1, &r) == LUMETRA_ERROR_STATE);
    CHECK(lumetra_stream_finish(s, &r) == LUMETRA_ERROR_STATE);
    /* Finishing does not release the stream; this call is still needed. */
    lumetra_stream_free(s);
    free(c.data);
    lumetra_free(whole);

    /* An unfinished stream can be released. */
    s = lumetra_stream_new(NULL, collect_write, &c, &r);
    CHECK(lumetra_stream_feed(s, "{\\rtf1 abc", 10, &r) == LUMETRA_OK);
    lumetra_stream_free(s);
}

/* Many threads converting the same documents at once get what one thread gets. */
enum { kThreads = 8, kMaxDocs = 64 };
/* The two buffers have different owners: `bytes` comes from realloc and goes to free, `text` comes
   from the library and goes to lumetra_free. */
struct doc {
    char* bytes;
    size_t size;
    char* text;
};
/* Filled by the main thread before the workers start and only read while they run, which is why no
   lock is needed. */
static struct doc docs[kMaxDocs];
static int doc_count = 0;

/* Returns NULL for an empty file as well as for one that cannot be opened, since nothing is
   allocated until bytes arrive. collect_docs skips both. */
static char* read_file(const char* path, size_t* size) {
    FILE* f = fopen(path, "rb");
    if (f == NULL)
        return NULL;
    char* data = NULL;
    size_t n = 0, cap = 0;
    char buf[65536];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, f)) > 0) {
        /* Doubling keeps the copying down: full reads of 65536 bytes give a capacity of 131072,
           the second read fits, and the third needs 196608 and grows it to 393216. */
        if (n + got > cap) {
            cap = (n + got) * 2;
            data = realloc(data, cap);
        }
        memcpy(data + n, buf, got);
        n += got;
    }
    fclose(f);
    *size = n;
    return data;
}

/* Walks the tree recursively into the one shared table, so the limit of kMaxDocs holds for the
   whole corpus. A directory that cannot be opened is passed over silently. */
static void collect_docs(const char* dir) {
    DIR* d = opendir(dir);
    if (d == NULL)
        return;
    struct dirent* e;
    while ((e = readdir(d)) != NULL && doc_count < kMaxDocs) {
        /* Besides hidden files this skips "." and "..", which would otherwise make the recursion
           loop. */
        if (e->d_name[0] == '.')
            continue;
        char path[4096];
        snprintf(path, sizeof path, "%s/%s", dir, e->d_name);
        const size_t len = strlen(e->d_name);
        if (len > 4 && strcmp(e->d_name + len - 4, ".rtf") == 0) {
            struct doc* x = &docs[doc_count];
            x->bytes = read_file(path, &x->size);
            /* Counted only once its bytes are loaded, so a failed read leaves the slot for the
               next file. */
            if (x->bytes != NULL)
                ++doc_count;
        } else {
            struct stat st;
            if (stat(path, &st) == 0 && S_ISDIR(st.st_mode))
                collect_docs(path);
        }
    }
    closedir(d);
}

static void* convert_all(void* arg) {
    long* mismatches = arg;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < doc_count; ++i) {
            char* text = NULL;
            size_t n = 0;
            /* The || stops at a failed conversion, so strcmp runs only on a text that was
               delivered. */
            if (lumetra_convert(docs[i].bytes, docs[i].size, NULL, &text, &n, NULL) != LUMETRA_OK ||
                strcmp(text, docs[i].text) != 0)
                ++*mismatches;
            lumetra_free(text);
        }
    return NULL;
}

static void test_threads(const char* corpus) {
    collect_docs(corpus);
    CHECK(doc_count > 0);
    /* One thread makes the reference texts first; the workers compare against them, so they must
       be complete before any thread starts. */
    for (int i = 0; i < doc_count; ++i) {
        size_t n = 0;
        CHECK(lumetra_convert(docs[i].bytes, docs[i].size, NULL, &docs[i].text, &n, NULL) ==
              LUMETRA_OK);
    }
    pthread_t threads[kThreads];
    long mismatches[kThreads] = {0};
    for (int t = 0; t < kThreads; ++t)
        CHECK(pthread_create(&threads[t], NULL, convert_all, &mismatches[t]) == 0);
    for (int t = 0; t < kThreads; ++t) {
        /* Joining first makes the thread's count final and visible here, and once all are joined
           the documents can be freed. */
        pthread_join(threads[t], NULL);
        CHECK(mismatches[t] == 0);
    }
    for (int i = 0; i < doc_count; ++i) {
        free(docs[i].bytes);
        lumetra_free(docs[i].text);
    }
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s SCRATCH_DIR CORPUS_DIR\n", argv[0]);
        /* 2 marks wrong usage, 1 failed checks and 0 success. */
        return 2;
    }
    /* Compares as text, not as numbers: "0.9.0" would fail and "1.2.0" would pass. */
    CHECK(strcmp(lumetra_version(), "1.0.0") >= 0);
    test_options();
    test_code_page();
    test_outcomes();
    test_errors();
    test_fd(argv[1]);
    test_stream();
    test_threads(argv[2]);
    if (failures != 0) {
        fprintf(stderr, "%d checks failed\n", failures);
        return 1;
    }
    printf("all checks passed (%d corpus documents in %d threads)\n", doc_count, kThreads);
    return 0;
}
