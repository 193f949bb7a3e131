/*
 * Carries requests over libcurl's multi interface without blocking the frame. Start validates a
 * request, sets up an easy handle and files its Transfer under that handle; libcurl then fills the
 * Transfer through the two static callbacks while Poll drives it. Poll gathers refused and
 * completed requests in a local list and finishes them at the end. Each Transfer must stay at its
 * address, and its handle must leave the multi handle before the Transfer is destroyed, since
 * libcurl holds raw pointers into it.
 */
#include "engine/net/curl/CurlWebBackend.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string_view>

namespace Engine {

namespace {

void InitialiseCurlOnce() {
    static std::once_flag once;
    // Global setup has to precede other libcurl use; call_once lets several backends share a
    // single call.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A header that could end the header block early or smuggle a second header is refused.
bool SafeHeaderPart(std::string_view text) {
    // The explicit length of 3 is needed for the search set to include the NUL character, where a
    // plain literal would end.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool ValidHeaderName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Accepts visible ASCII, codes 33 to 126, except the colon that separates name from value.
        // Spaces, control characters and bytes above 126 are refused.
        return u > 32 && u < 127 && c != ':';
    });
}

}  // namespace

// One transfer in flight: the request, its libcurl handle and everything received so far.
struct CurlWebBackend::Transfer {
    // Keeps the request alive during the transfer, which matters because libcurl reads the body
    // straight from it.
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    WebRequest::Reply reply;
    std::size_t maxReplyBytes = 0;
    bool replyTooLarge = false;

    // The handle goes first, as it still refers to the header list. Freeing a null list is
    // allowed, so a partly set up Transfer can be destroyed too.
    ~Transfer() {
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headers);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // Checked before appending, so the stored text never exceeds the limit: with a limit of
        // 100 and 90 bytes held, a block of 10 is accepted and one of 11 stops the transfer.
        if (transfer->reply.text.size() + bytes > transfer->maxReplyBytes) {
            transfer->replyTooLarge = true;
            return 0;  // makes libcurl stop the transfer with a write error
        }
        transfer->reply.text.append(data, bytes);
        return bytes;
    }

    // Called once per header line, the status line included. An interim reply (100 Continue) starts
    // a new status line, so headers seen before it are dropped.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        const std::string_view raw(data, bytes);
        const std::string_view line = Trim(raw);
        WebRequest::Reply& reply = transfer->reply;
        if (line.rfind("HTTP/", 0) == 0) {
            reply.statusLine = std::string(line);
            reply.headers.clear();
        } else if (!raw.empty() && (raw.front() == ' ' || raw.front() == '\t') && !reply.headers.empty()) {
            // An obsolete folded continuation of the previous header's value.
            reply.headers.back().second += " " + std::string(line);
        } else if (const size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
            reply.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                       std::string(Trim(line.substr(colon + 1))));
        }
        // Any other count would make libcurl abort the transfer, so ignored lines are reported as
        // consumed as well.
        return bytes;
    }
};

CurlWebBackend::CurlWebBackend() : CurlWebBackend(Settings{}) {}

CurlWebBackend::CurlWebBackend(Settings settings) : _settings(std::move(settings)) {
    InitialiseCurlOnce();
    // May be null on failure; Start then refuses requests, and Poll still delivers those refusals.
    _multi = curl_multi_init();
}

CurlWebBackend::~CurlWebBackend() {
    CURLM* multi = static_cast<CURLM*>(_multi);
    // Handles are detached before clearing the map destroys them, and the multi handle is cleaned
    // up last. Abandon runs no callbacks, so nothing can call back into this half-destroyed
    // backend.
    for (auto& [easy, transfer] : _transfers) {
        curl_multi_remove_handle(multi, static_cast<CURL*>(easy));
        transfer->request->Abandon("web backend shut down");
    }
    _transfers.clear();
    for (auto& [request, error] : _refused) {
        request->Abandon(error);
    }
    if (multi != nullptr) {
        curl_multi_cleanup(multi);
    }
}

void CurlWebBackend::Refuse(const std::shared_ptr<WebRequest>& request, std::string error) {
    // Delivered from the next Poll like every other outcome, never from inside Start.
    _refused.emplace_back(request, std::move(error));
}

void CurlWebBackend::Start(const std::shared_ptr<WebRequest>& request) {
    if (_multi == nullptr) {
        Refuse(request, "web backend could not be initialised");
        return;
    }
    const bool hasHeader = !request->headerName().empty();
    if (hasHeader && (!ValidHeaderName(request->headerName()) || !SafeHeaderPart(request->headerValue()))) {
        Refuse(request, "invalid request header");
        return;
    }
    if (!SafeHeaderPart(request->url())) {
        Refuse(request, "invalid URL");
        return;
    }

    // Owned by this local until it is filed in the map, so the early returns below free the handle
    // and header list.
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->maxReplyBytes = _settings.maxReplyBytes;
    transfer->easy = curl_easy_init();
    if (transfer->easy == nullptr) {
        Refuse(request, "could not create a transfer");
        return;
    }
    CURL* easy = transfer->easy;

    if (hasHeader) {
        const std::string& value = request->headerValue();
        // "Name;" is libcurl's way of sending a header with an empty value.
        const std::string line =
            value.empty() ? request->headerName() + ";" : request->headerName() + ": " + value;
        // libcurl copies the string into the list, so the local line may go out of scope.
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    if (!hasHeader || !EqualsIgnoringCase(request->headerName(), "Content-Type")) {
        // Without this libcurl would label the body as a form; send only the header we were given.
        transfer->headers = curl_slist_append(transfer->headers, "Content-Type:");
    }
    // Send the body at once instead of waiting for a 100 Continue that many servers never send.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");

    curl_easy_setopt(easy, CURLOPT_URL, request->url().c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    // A redirect is delivered as the reply itself: a 302 finishes with its own headers and no
    // error, being below 400.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying the body. The explicit size on the next line lets
    // a body containing NUL bytes be sent whole.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request->body().data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->body().size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, beyond the chain check above.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!_settings.caFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, _settings.caFile.c_str());
        // Clears the default certificate directory so that it does not add roots to those in
        // caFile.
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }

    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(_settings.connectTimeout.count()));
    // Limits the whole transfer, connecting included, whereas the option above covers the
    // connection phase alone.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(_settings.timeout.count()));
    // Keeps libcurl from using signals, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");

    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    // The Transfer lives on the heap, so this pointer stays valid when the unique_ptr moves into
    // the map.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());

    if (curl_multi_add_handle(static_cast<CURLM*>(_multi), easy) != CURLM_OK) {
        Refuse(request, "could not start the transfer");
        return;
    }
    // Keyed by handle because completion messages identify a transfer by its handle.
    _transfers.emplace(easy, std::move(transfer));
}

void CurlWebBackend::Poll() {
    // Refusals are added first, so they finish ahead of transfers completed in the same poll.
    std::vector<std::pair<std::shared_ptr<WebRequest>, WebRequest::Reply>> finished;
    for (auto& [request, error] : _refused) {
        finished.emplace_back(std::move(request), WebRequest::Reply::TransportError(std::move(error)));
    }
    _refused.clear();

    CURLM* multi = static_cast<CURLM*>(_multi);
    if (multi != nullptr && !_transfers.empty()) {
        int running = 0;
        // Does whatever work is possible now and returns without waiting for the network.
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            // Handle and result are copied out first, because the message is no longer valid once
            // the handle is removed.
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            const auto found = _transfers.find(easy);
            curl_multi_remove_handle(multi, easy);
            if (found == _transfers.end()) {
                continue;
            }
            std::unique_ptr<Transfer> transfer = std::move(found->second);
            _transfers.erase(found);

            // Headers and text received before a failure stay in the reply, next to the error set
            // below.
            WebRequest::Reply reply = std::move(transfer->reply);
            // libcurl writes a long here, so the status is narrowed afterwards; it stays 0 if no
            // response arrived.
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            reply.responseCode = static_cast<int32_t>(status);
            // Tested before the result code, as libcurl reports this stop only as a general write
            // error.
            if (transfer->replyTooLarge) {
                reply.error = "reply larger than " + std::to_string(transfer->maxReplyBytes) + " bytes";
            } else if (result != CURLE_OK) {
                reply.error =
                    transfer->errorBuffer[0] != '\0' ? transfer->errorBuffer : curl_easy_strerror(result);
            }
            finished.emplace_back(std::move(transfer->request), std::move(reply));
        }
    }

    // Callbacks run last, so a callback that starts or polls requests finds the backend consistent.
    for (auto& [request, reply] : finished) {
        request->Finish(std::move(reply));
    }
}

}  // namespace Engine
