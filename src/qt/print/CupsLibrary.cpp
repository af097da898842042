// The CUPS client library is loaded when a print job's state is first asked for, not at start:
// linked, it and what it pulls in (TLS, Kerberos) were about 3 MB of the program's start-up
// memory. These are the functions of it the program calls, each passing its call on to the
// library's own. Should the library be missing, each answers as CUPS does when no scheduler
// answers.
#include <cups/cups.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

namespace {

void* Library() {
    static void* const library = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    return library;
}

// dlsym also gives null for a name the library does not export, so one absent function falls back
// just as an absent library does. Function comes from the declaration in cups.h, which keeps the
// cast in step with the real signature.
template <typename Function>
Function* Resolve(const char* name) {
    void* library = Library();
    return library != nullptr ? reinterpret_cast<Function*>(::dlsym(library, name)) : nullptr;
}

constexpr const char* kMissing = "CUPS のライブラリ（libcups.so.2）を読み込めません";

}  // namespace

// Each forwarder resolves its function once.
#define ORVIK_CUPS(name) static auto* const real = Resolve<decltype(::name)>(#name)

extern "C" {

// Null is also what libcups returns for a request that got no response, so callers need no
// separate case for an absent library.
ipp_t* cupsDoRequest(http_t* http, ipp_t* request, const char* resource) {
    ORVIK_CUPS(cupsDoRequest);
    return real != nullptr ? real(http, request, resource) : nullptr;
}

http_encryption_t cupsEncryption(void) {
    ORVIK_CUPS(cupsEncryption);
    return real != nullptr ? real() : HTTP_ENCRYPTION_IF_REQUESTED;
}

void cupsFreeJobs(int num_jobs, cups_job_t* jobs) {
    ORVIK_CUPS(cupsFreeJobs);
    if (real != nullptr) real(num_jobs, jobs);
}

int cupsGetJobs2(http_t* http, cups_job_t** jobs, const char* name, int myjobs, int whichjobs) {
    ORVIK_CUPS(cupsGetJobs2);
    if (real != nullptr) return real(http, jobs, name, myjobs, whichjobs);
    // The caller's pointer is cleared so that it holds no leftover value, and -1 tells failure
    // apart from 0, a queue without jobs.
    if (jobs != nullptr) *jobs = nullptr;
    return -1;
}

ipp_status_t cupsLastError(void) {
    ORVIK_CUPS(cupsLastError);
    // An error status, since a success value here would let a request that was never sent pass as
    // done.
    return real != nullptr ? real() : IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

const char* cupsLastErrorString(void) {
    ORVIK_CUPS(cupsLastErrorString);
    return real != nullptr ? real() : kMissing;
}

const char* cupsServer(void) {
    ORVIK_CUPS(cupsServer);
    return real != nullptr ? real() : "localhost";
}

void cupsSetServer(const char* server) {
    ORVIK_CUPS(cupsSetServer);
    // Without the library the name is dropped, and cupsServer goes on answering "localhost".
    if (real != nullptr) real(server);
}

// A variable argument list cannot be handed on to another variadic function, so the resource is
// formatted here and goes to httpAssembleURI, the variant that takes a finished string.
http_uri_status_t httpAssembleURIf(http_uri_coding_t encoding, char* uri, int urilen, const char* scheme,
                                   const char* username, const char* host, int port, const char* resourcef, ...) {
    char resource[1024];
    va_list arguments;
    va_start(arguments, resourcef);
    const int length = std::vsnprintf(resource, sizeof resource, resourcef, arguments);
    va_end(arguments);
    // vsnprintf returns the full length without the terminator: 1023 characters still fit, 1024
    // would be cut short and are refused instead of yielding a URI to another resource.
    if (length < 0 || length >= static_cast<int>(sizeof resource)) {
        if (uri != nullptr && urilen > 0) *uri = '\0';
        return HTTP_URI_STATUS_OVERFLOW;
    }
    ORVIK_CUPS(httpAssembleURI);
    // uri is not written on this path, so the status must be checked before uri is read.
    if (real == nullptr) return HTTP_URI_STATUS_BAD_URI;
    return real(encoding, uri, urilen, scheme, username, host, port, resource);
}

void httpClose(http_t* http) {
    ORVIK_CUPS(httpClose);
    if (real != nullptr) real(http);
}

http_t* httpConnect2(const char* host, int port, http_addrlist_t* addrlist, int family, http_encryption_t encryption,
                     int blocking, int msec, int* cancel) {
    ORVIK_CUPS(httpConnect2);
    return real != nullptr ? real(host, port, addrlist, family, encryption, blocking, msec, cancel) : nullptr;
}

void httpSetTimeout(http_t* http, double timeout, http_timeout_cb_t cb, void* user_data) {
    ORVIK_CUPS(httpSetTimeout);
    if (real != nullptr) real(http, timeout, cb, user_data);
}

ipp_attribute_t* ippAddString(ipp_t* ipp, ipp_tag_t group, ipp_tag_t value_tag, const char* name, const char* language,
                              const char* value) {
    ORVIK_CUPS(ippAddString);
    return real != nullptr ? real(ipp, group, value_tag, name, language, value) : nullptr;
}

ipp_attribute_t* ippAddStrings(ipp_t* ipp, ipp_tag_t group, ipp_tag_t value_tag, const char* name, int num_values,
                               const char* language, const char* const* values) {
    ORVIK_CUPS(ippAddStrings);
    return real != nullptr ? real(ipp, group, value_tag, name, num_values, language, values) : nullptr;
}

void ippDelete(ipp_t* ipp) {
    ORVIK_CUPS(ippDelete);
    if (real != nullptr) real(ipp);
}

const char* ippErrorString(ipp_status_t error) {
    ORVIK_CUPS(ippErrorString);
    return real != nullptr ? real(error) : kMissing;
}

ipp_attribute_t* ippFindAttribute(ipp_t* ipp, const char* name, ipp_tag_t value_tag) {
    ORVIK_CUPS(ippFindAttribute);
    // Null reads as "attribute not present", the same answer as for a response that lacks it.
    return real != nullptr ? real(ipp, name, value_tag) : nullptr;
}

int ippGetBoolean(ipp_attribute_t* attr, int element) {
    ORVIK_CUPS(ippGetBoolean);
    return real != nullptr ? real(attr, element) : 0;
}

int ippGetInteger(ipp_attribute_t* attr, int element) {
    ORVIK_CUPS(ippGetInteger);
    return real != nullptr ? real(attr, element) : 0;
}

const char* ippGetString(ipp_attribute_t* attr, int element, const char** language) {
    ORVIK_CUPS(ippGetString);
    return real != nullptr ? real(attr, element, language) : nullptr;
}

ipp_t* ippNewRequest(ipp_op_t op) {
    ORVIK_CUPS(ippNewRequest);
    return real != nullptr ? real(op) : nullptr;
}

int ippPort(void) {
    ORVIK_CUPS(ippPort);
    // 631 is the port registered for IPP.
    return real != nullptr ? real() : 631;
}

}  // extern "C"
