#include "Platform/Http/CurlTransport.h"

#include "Platform/Http/Url.h"
#include "Platform/Http/detail/CurlLibrary.h"
#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/InFlight.h"
#include "Platform/Text/Localization.h"

#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace tundo::platform {

namespace {

// curl, loaded (and set up) by the transport's first request: every call
// below comes after Impl::start.
const detail::CurlLibrary& curl() { return *detail::curlLibrary(); }

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl().slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

void append(Slist& list, const std::string& line) {
    curl_slist* grown = curl().slist_append(list.get(), line.c_str());
    if (!grown) throw TransportError(TransportError::Kind::other, "out of memory building the request");
    (void)list.release();
    list.reset(grown);
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return std::string(s);
}

} // namespace

struct Transfer {
    CURL* easy = nullptr;
    HttpRequest request;
    Slist headerList;
    Slist resolveList;
    HttpResponse response;
    std::optional<Completer<HttpResponse>> completer;
    const PinningPolicy* pinning = nullptr;
    bool toPinnedHost = false;
    // The wait for further data, measured by curl's progress calls.
    std::chrono::milliseconds dataTimeout{0};
    std::chrono::steady_clock::time_point lastActivity;
    curl_off_t lastDown = -1;
    curl_off_t lastUp = -1;
    bool stalled = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Counted from perform() until its caller has the outcome (or stopped
    // waiting): settled after the completer, so that the answer's work is
    // posted before the count can fall.
    InFlightRequest inFlight;

    void succeed(HttpResponse answer) {
        completer->resolve(std::move(answer));
        inFlight.settle();
    }
    void fail(std::exception_ptr error) {
        completer->fail(std::move(error));
        inFlight.settle();
    }

    ~Transfer() {
        if (easy) curl().easy_cleanup(easy);
    }
};

namespace {
// Sets up a transfer's handle for its request; on the I/O thread.
void prepare(const CurlTransport::Options& options, Transfer& transfer);
} // namespace

struct CurlTransport::Impl {
    Options options;
    // Made on the I/O thread once curl is loaded; only used elsewhere once
    // `ready` says so.
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::deque<std::shared_ptr<Transfer>> incoming;
    std::deque<std::shared_ptr<Transfer>> cancelled;
    std::map<CURL*, std::shared_ptr<Transfer>> active;
    // Under the mutex: curl is loaded and the multi handle made, so a wake-up
    // reaches the thread; or curl could not be loaded, so nothing is sent.
    bool ready = false;
    bool unavailable = false;
    std::atomic<bool> stopping{false};
    std::thread thread;
    std::once_flag started;

    explicit Impl(Options o) : options(std::move(o)) {}

    // With the first request: a program that sends none (the payment
    // sheet's transport until a card is confirmed, any transport until the
    // first frame is shown) starts no thread, and neither loads curl nor
    // sets up OpenSSL. curl is loaded on the I/O thread, which takes the
    // requests queued meanwhile: the caller (the window's thread) goes on
    // with its frame instead of waiting for the module's libraries.
    void start() {
        std::call_once(started, [this] { thread = std::thread([this] { run(); }); });
    }

    static TransportError notLoaded() {
        return TransportError(TransportError::Kind::other, "the HTTP library could not be loaded");
    }

    ~Impl() {
        if (!thread.joinable()) return;
        wake([this] { stopping = true; });
        thread.join();
        const TransportError gone(TransportError::Kind::cancelled, "the HTTP transport was shut down");
        for (auto& [easy, transfer] : active) {
            curl().multi_remove_handle(multi, easy);
            transfer->fail(std::make_exception_ptr(gone));
        }
        for (auto& transfer : incoming) transfer->fail(std::make_exception_ptr(gone));
        active.clear();
        incoming.clear();
        if (multi) curl().multi_cleanup(multi);
    }

    // Changes the queues under the lock, then wakes the thread if it polls.
    template <class Change>
    void wake(Change change) {
        bool polling = false;
        {
            std::lock_guard lock(mutex);
            change();
            polling = ready;
        }
        if (polling) curl().multi_wakeup(multi);
    }

    void submit(std::shared_ptr<Transfer> transfer) {
        bool refused = false;
        wake([&] {
            refused = unavailable;
            if (!refused) incoming.push_back(transfer);
        });
        if (refused) transfer->fail(std::make_exception_ptr(notLoaded()));
    }

    void cancel(std::shared_ptr<Transfer> transfer) {
        wake([&] { cancelled.push_back(std::move(transfer)); });
    }

    // Loads curl and makes the multi handle; false (every queued request
    // failed) when curl is not there.
    bool setUp() {
        if (detail::curlLibrary()) multi = curl().multi_init();
        std::deque<std::shared_ptr<Transfer>> refused;
        {
            std::lock_guard lock(mutex);
            ready = multi != nullptr;
            unavailable = !ready;
            if (unavailable) refused.swap(incoming);
            cancelled.clear();
        }
        for (auto& transfer : refused) transfer->fail(std::make_exception_ptr(notLoaded()));
        return ready;
    }

    void run() {
        if (!setUp()) return;
        while (!stopping) {
            takeQueued();
            int running = 0;
            curl().multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl().multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                finish(message->easy_handle, message->data.result);
            }
            curl().multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    void takeQueued() {
        std::deque<std::shared_ptr<Transfer>> added, dropped;
        {
            std::lock_guard lock(mutex);
            added.swap(incoming);
            dropped.swap(cancelled);
        }
        std::stable_sort(added.begin(), added.end(), [](const auto& a, const auto& b) {
            return a->request.askedAt < b->request.askedAt;
        });
        for (auto& transfer : added) {
            if (transfer->completer->isCompleted()) continue; // cancelled before it started
            try {
                prepare(options, *transfer);
            } catch (...) {
                transfer->fail(std::current_exception());
                continue;
            }
            transfer->lastActivity = std::chrono::steady_clock::now();
            active.emplace(transfer->easy, transfer);
            curl().multi_add_handle(multi, transfer->easy);
        }
        for (auto& transfer : dropped) {
            if (active.erase(transfer->easy)) curl().multi_remove_handle(multi, transfer->easy);
        }
    }

    void finish(CURL* easy, CURLcode result) {
        auto it = active.find(easy);
        if (it == active.end()) return;
        auto transfer = it->second;
        active.erase(it);
        curl().multi_remove_handle(multi, easy);
        if (result == CURLE_OK) {
            long status = 0;
            curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            transfer->response.statusCode = static_cast<int>(status);
            transfer->response.isHTTP = status > 0;
            transfer->succeed(std::move(transfer->response));
            return;
        }
        transfer->fail(std::make_exception_ptr(errorFor(*transfer, result)));
    }

    static TransportError errorFor(Transfer& transfer, CURLcode result) {
        std::string description = transfer.errorBuffer[0] ? transfer.errorBuffer : curl().easy_strerror(result);
        using Kind = TransportError::Kind;
        switch (result) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        // The server went away in the middle of its answer: a lost connection.
        case CURLE_PARTIAL_FILE:
            return TransportError(Kind::offline, description);
        case CURLE_OPERATION_TIMEDOUT:
            return TransportError(Kind::timeout, description);
        case CURLE_ABORTED_BY_CALLBACK:
            if (transfer.stalled)
                return TransportError(Kind::timeout, "no data arrived for " +
                                                         std::to_string(transfer.dataTimeout.count()) + " ms");
            return TransportError(Kind::other, description);
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
            // A refused pinned host is a cancelled load, as the check cancels it.
            if (transfer.toPinnedHost) {
                long verify = X509_V_OK;
                curl().easy_getinfo(transfer.easy, CURLINFO_SSL_VERIFYRESULT, &verify);
                if (result == CURLE_PEER_FAILED_VERIFICATION || verify != X509_V_OK)
                    return TransportError(Kind::cancelled, "the server's certificate was refused: " + description);
            }
            return TransportError(Kind::other, localized("network.error.insecure",
                                                         "A secure connection to the server could not be made."));
        // Something answered, but not in HTTP the app can read.
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return TransportError(Kind::other, localized("network.error.bad_reply",
                                                         "The server sent an answer the app could not read. "
                                                         "Please try again."));
        default:
            // libcurl's own text names protocol internals: the user is told
            // in words instead.
            return TransportError(Kind::other, localized("network.error.connection_failed",
                                                         "The connection to the server failed. Please try again."));
        }
    }
};

namespace {

// Spare room kept after a body: the JSON decoder reads an answer in place
// when this much past its end is readable, instead of copying it first.
constexpr size_t kBodyReadAhead = 64;

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    std::string& body = static_cast<Transfer*>(user)->response.body;
    const size_t length = size * count;
    const size_t needed = body.size() + length + kBodyReadAhead;
    if (body.capacity() < needed) body.reserve(std::max(needed, 2 * body.capacity()));
    body.append(data, length);
    return length;
}

size_t writeHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // A new answer (after a 1xx, say): only the last one counts.
        transfer->response.headers = HttpHeaderFields();
        return line.size();
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return line.size();
    try {
        transfer->response.headers.add(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    } catch (const InvalidHeaderError&) {
        // A field we could not pass on is left out.
    }
    return line.size();
}

// Fails the transfer when neither direction moved for the data timeout. curl
// calls this at least about once a second, also while nothing arrives.
int watchProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto* transfer = static_cast<Transfer*>(user);
    const auto now = std::chrono::steady_clock::now();
    if (downloaded != transfer->lastDown || uploaded != transfer->lastUp) {
        transfer->lastDown = downloaded;
        transfer->lastUp = uploaded;
        transfer->lastActivity = now;
        return 0;
    }
    if (now - transfer->lastActivity > transfer->dataTimeout) {
        transfer->stalled = true;
        return 1;
    }
    return 0;
}

CURLcode installPins(CURL*, void* sslContext, void* user) {
    // Without its pin check the connection is refused, never made unpinned.
    try {
        installPinCheck(static_cast<SSL_CTX*>(sslContext), *static_cast<const PinningPolicy*>(user));
    } catch (const std::exception&) {
        return CURLE_SSL_CERTPROBLEM;
    }
    return CURLE_OK;
}

void setOrThrow(CURLcode code, const char* what) {
    if (code != CURLE_OK)
        throw TransportError(TransportError::Kind::other, std::string("cannot set ") + what + ": " + curl().easy_strerror(code));
}

void prepare(const CurlTransport::Options& options, Transfer& transfer) {
    HttpRequest& r = transfer.request;
    CURL* easy = curl().easy_init();
    if (!easy) throw TransportError(TransportError::Kind::other, "cannot create a transfer");
    transfer.easy = easy;

    setOrThrow(curl().easy_setopt(easy, CURLOPT_URL, r.url.c_str()), "the URL");
    curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout.count()));
    curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.dataTimeout.count()));
    transfer.dataTimeout = options.dataTimeout;
    curl().easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, watchProgress);
    curl().easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    curl().easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    curl().easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, writeHeader);
    curl().easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);

    if (options.pinning) {
        transfer.pinning = &*options.pinning;
        if (auto url = parseAbsoluteUrl(r.url)) {
            std::string host = url->host;
            transfer.toPinnedHost = options.pinning->appliesTo(host);
        }
        setOrThrow(curl().easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, installPins), "the pin check");
        curl().easy_setopt(easy, CURLOPT_SSL_CTX_DATA, transfer.pinning);
    }
    if (options.trustedCertificatesPEM) {
        curl_blob blob{const_cast<char*>(options.trustedCertificatesPEM->data()),
                       options.trustedCertificatesPEM->size(), CURL_BLOB_COPY};
        setOrThrow(curl().easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob), "the trust anchors");
        curl().easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    for (const auto& entry : options.resolve) append(transfer.resolveList, entry);
    if (transfer.resolveList) curl().easy_setopt(easy, CURLOPT_RESOLVE, transfer.resolveList.get());

    // Headers as given; curl's own defaults only where the request set none,
    // and suppressed where they must not go out.
    for (const auto& [name, value] : r.headers.fields())
        append(transfer.headerList, value.empty() ? name + ";" : name + ": " + value);
    for (const char* suppressed : {"Accept", "Expect", "Content-Type"})
        if (!r.headers.contains(suppressed)) append(transfer.headerList, std::string(suppressed) + ":");
    curl().easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList.get());

    const std::string& method = r.method;
    if (method == "GET" && !r.body) {
        curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl().easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (method == "DELETE" && !r.body) {
        curl().easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
    } else {
        // A body-less POST, PUT or PATCH still says "Content-Length: 0".
        if (!r.body) r.body.emplace();
        const std::string& body = *r.body;
        curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl().easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
        if (method != "POST") curl().easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
}

} // namespace

CurlTransport::CurlTransport(Options options) : impl_(std::make_shared<Impl>(std::move(options))) {}

CurlTransport::~CurlTransport() = default;

Task<HttpResponse> CurlTransport::perform(HttpRequest request) {
    impl_->start();
    auto transfer = std::make_shared<Transfer>();
    transfer->request = std::move(request);
    auto impl = impl_;
    try {
        co_return co_await awaitCompletion<HttpResponse>([&](Completer<HttpResponse> completer) {
            transfer->completer = completer;
            impl->submit(transfer);
        });
    } catch (const CancellationError&) {
        transfer->inFlight.settle();
        if (transfer->completer) impl->cancel(transfer);
    }
    throw TransportError(TransportError::Kind::cancelled, "the request was cancelled");
}

} // namespace tundo::platform
