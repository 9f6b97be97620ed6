// The module's native half: liblumetra's C interface called without the GIL. Errors come back
// as plain values; lumetra/__init__.py turns them into the module's exceptions.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <lumetra/lumetra.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace {

// How a call ended: (error, outcome, errno, message, which) where `which` names the file an
// errno is about ("source", "target" or ""), and the text (None when there is none).
py::tuple Ended(const lumetra_result& r, const char* which, py::object text) {
    return py::make_tuple(r.error, r.outcome, r.sys_errno, std::string(r.message),
                          std::string(which), std::move(text));
}

py::tuple OsFailure(int err, const char* which) {
    lumetra_result r{};
    r.error = LUMETRA_ERROR_READ;
    r.sys_errno = err;
    return Ended(r, which, py::none());
}

lumetra_options Options(int eol, bool finalEol, int codePage, bool keepNotes) {
    lumetra_options o;
    lumetra_options_init(&o);
    o.eol = eol;
    o.final_eol = finalEol ? 1 : 0;
    o.code_page = codePage;
    o.keep_notes = keepNotes ? 1 : 0;
    return o;
}

py::object Text(const char* utf8, size_t size) {
    PyObject* s = PyUnicode_DecodeUTF8(utf8, static_cast<Py_ssize_t>(size), "strict");
    if (s == nullptr)
        throw py::error_already_set();
    return py::reinterpret_steal<py::object>(s);
}

int AppendText(void* user, const char* utf8, size_t size) {
    try {
        static_cast<std::string*>(user)->append(utf8, size);
        return 0;
    } catch (...) {
        return 1; // out of memory: the conversion ends with an output error
    }
}

// Writes every byte to a descriptor, keeping the first error for the caller.
struct TFileOut {
    int Fd;
    int Errno = 0;
};

int WriteFile(void* user, const char* utf8, size_t size) {
    auto* out = static_cast<TFileOut*>(user);
    while (size > 0) {
        const ssize_t n = ::write(out->Fd, utf8, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            out->Errno = errno;
            return 1;
        }
        utf8 += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

py::tuple FromBytes(py::buffer data, int eol, bool finalEol, int codePage, bool keepNotes) {
    // The caller hands over a contiguous block of bytes (lumetra/__init__.py sees to it).
    const py::buffer_info info = data.request();
    const auto size = static_cast<size_t>(info.size * info.itemsize);
    const lumetra_options o = Options(eol, finalEol, codePage, keepNotes);
    lumetra_result r{};
    char* text = nullptr;
    size_t n = 0;
    {
        py::gil_scoped_release unlocked;
        lumetra_convert(info.ptr, size, &o, &text, &n, &r);
    }
    if (text == nullptr)
        return Ended(r, "", py::none());
    py::object s;
    try {
        s = Text(text, n);
    } catch (...) {
        lumetra_free(text);
        throw;
    }
    lumetra_free(text);
    return Ended(r, "", std::move(s));
}

py::tuple FromPath(const std::string& path, int eol, bool finalEol, int codePage, bool keepNotes) {
    const lumetra_options o = Options(eol, finalEol, codePage, keepNotes);
    lumetra_result r{};
    std::string text;
    int openErrno = 0;
    {
        py::gil_scoped_release unlocked;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            openErrno = errno;
        } else {
            lumetra_convert_fd(fd, &o, AppendText, &text, &r);
            ::close(fd);
        }
    }
    if (openErrno != 0)
        return OsFailure(openErrno, "source");
    if (r.error != LUMETRA_OK)
        return Ended(r, "source", py::none());
    return Ended(r, "", Text(text.data(), text.size()));
}

// A name for the text while it is written, in the target's folder, that no one else uses.
std::string PrivateName(const std::string& target) {
    thread_local std::mt19937_64 random{std::random_device{}()};
    const size_t slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    return folder + ".lumetra-" + suffix + ".tmp";
}

// How converting one file ended: the library's result, or the system's error and which file
// it is about.
struct TFileEnd {
    lumetra_result R{};
    int Err = 0;
    const char* Which = "";
};

// The text goes to a private file renamed over the target once whole, so that a target is
// never seen half-written and a failure leaves the old one. Runs without the GIL.
TFileEnd ConvertFile(const std::string& source, const std::string& target,
                     const lumetra_options& o) {
    TFileEnd e;
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        e.Err = errno;
        e.Which = "source";
        return e;
    }
    std::string temp;
    int out = -1;
    for (int attempt = 0; attempt < 100 && out < 0; ++attempt) {
        temp = PrivateName(target);
        out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (out < 0 && errno != EEXIST)
            break;
    }
    if (out < 0) {
        e.Err = errno;
        e.Which = "target";
        ::close(in);
        return e;
    }
    TFileOut file{out};
    lumetra_convert_fd(in, &o, WriteFile, &file, &e.R);
    if (file.Errno != 0) {
        e.Err = file.Errno;
        e.Which = "target";
    } else if (e.R.error != LUMETRA_OK) {
        e.Which = "source";
    }
    if (::close(out) != 0 && e.Err == 0 && e.R.error == LUMETRA_OK) {
        e.Err = errno;
        e.Which = "target";
    }
    if (e.Err == 0 && e.R.error == LUMETRA_OK && ::rename(temp.c_str(), target.c_str()) != 0) {
        e.Err = errno;
        e.Which = "target";
    }
    if (e.Err != 0 || e.R.error != LUMETRA_OK)
        ::unlink(temp.c_str());
    ::close(in);
    return e;
}

py::tuple FileEnded(const TFileEnd& e) {
    return e.Err != 0 ? OsFailure(e.Err, e.Which) : Ended(e.R, e.Which, py::none());
}

py::tuple ToFile(const std::string& source, const std::string& target, int eol, bool finalEol,
                 int codePage, bool keepNotes) {
    const lumetra_options o = Options(eol, finalEol, codePage, keepNotes);
    TFileEnd e;
    {
        py::gil_scoped_release unlocked;
        e = ConvertFile(source, target, o);
    }
    return FileEnded(e);
}

// Many files on threads of its own, the GIL released throughout: no Python call per file.
py::list ToFiles(const std::vector<std::pair<std::string, std::string>>& pairs, int threads,
                 int eol, bool finalEol, int codePage, bool keepNotes) {
    const lumetra_options o = Options(eol, finalEol, codePage, keepNotes);
    std::vector<TFileEnd> ends(pairs.size());
    {
        py::gil_scoped_release unlocked;
        std::atomic<size_t> next{0};
        const auto work = [&] {
            for (size_t i = next++; i < pairs.size(); i = next++)
                ends[i] = ConvertFile(pairs[i].first, pairs[i].second, o);
        };
        const size_t n =
            std::min<size_t>(threads < 1 ? 1 : static_cast<size_t>(threads), pairs.size());
        std::vector<std::jthread> pool;
        for (size_t t = 1; t < n; ++t)
            pool.emplace_back(work);
        work();
    }
    py::list out;
    for (const TFileEnd& e : ends)
        out.append(FileEnded(e));
    return out;
}

} // namespace

PYBIND11_MODULE(_lumetra, m) {
    m.doc() = "liblumetra's conversions; use the lumetra package, not this module";
    m.attr("LF") = static_cast<int>(LUMETRA_EOL_LF);
    m.attr("CRLF") = static_cast<int>(LUMETRA_EOL_CRLF);
    m.attr("NOT_ALL_CARRIED") = static_cast<int>(LUMETRA_NOT_ALL_CARRIED);
    m.attr("UNTERMINATED") = static_cast<int>(LUMETRA_UNTERMINATED);
    m.attr("TRAILING_CONTENT") = static_cast<int>(LUMETRA_TRAILING_CONTENT);
    m.attr("library_version") = std::string(lumetra_version());
    m.def("from_bytes", &FromBytes);
    m.def("from_path", &FromPath);
    m.def("to_file", &ToFile);
    m.def("to_files", &ToFiles);
}
