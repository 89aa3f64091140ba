#include "engine/WebTransfer.h"

#include <curl/curl.h>

#include <poll.h>
#include <pthread.h>
#include <strings.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstring>
#include <thread>
#include <unordered_map>

#include "engine/Log.h"

namespace Engine {

bool HeaderNameLess::operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

struct WebTransferThread::Shared {
    // The hand-over queues, for a transfer the caller could not start itself.
    std::mutex mutex;
    std::vector<std::shared_ptr<WebTransfer>> toStart;
    std::vector<std::shared_ptr<WebTransfer>> toCancel;
    bool stopping = false;
    // A write to wakeFd is under way that the thread has not taken the queues
    // after yet: more work queued meanwhile needs no wake of its own. Under mutex.
    bool wakePending = false;

    // libcurl is run by one thread at a time, under curlMutex: the transfer
    // thread, or the caller of Start when libcurl is free (a sent request then
    // goes out at once on the caller's thread, and the transfer thread wakes
    // first for its reply). Everything below is under curlMutex.
    std::mutex curlMutex;
    // The thread that holds curlMutex, so that a callback run by libcurl that
    // starts a transfer queues it instead of locking again.
    std::atomic<std::thread::id> curlOwner{};
    CURLM* multi = nullptr;
    std::unordered_map<WebTransfer*, std::shared_ptr<WebTransfer>> active;
    // Finished handles kept for the next transfers: a handle made anew costs
    // its buffers' allocation every request, and a reset keeps them.
    std::vector<CURL*> idleEasy;

    // The thread sleeps in epoll_wait on the sockets libcurl asks for, on an
    // eventfd the other threads write to hand work over and on a timerfd set
    // to libcurl's timer; libcurl's own poll loop cost a check of every socket
    // before each read and a socket pair's two reads per wake. -1 when any
    // could not be made: the thread then sleeps in curl_multi_poll, is woken
    // by curl_multi_wakeup, and every transfer is handed over.
    int epollFd = -1;
    int wakeFd = -1;
    int timerFd = -1;
    // What libcurl's timer asks for: when to call it back, none when unset.
    std::optional<std::chrono::steady_clock::time_point> timerDue;
    // When the timerfd fires (none: disarmed or fired). Never later than
    // timerDue: an early fire only sets it again.
    std::optional<std::chrono::steady_clock::time_point> timerArmed;
    // The sockets libcurl has handed over, by descriptor.
    struct Socket {
        uint32_t wanted = 0;      // the events libcurl waits for; 0: none now
        uint32_t registered = 0;  // the events epoll watches, when inEpoll
        bool inEpoll = false;
        // Opened and closed through this thread's callbacks (the connections):
        // a connection between two requests stays watched, and is dropped
        // from epoll when it closes. Any other socket is dropped at once.
        bool ours = false;
        // Waited on by the caller that sent on it, outside epoll, until
        // `callerUntil`: its frames read the reply (ServeCaller), and only a
        // reply later than that wakes the transfer thread.
        bool withCaller = false;
        std::chrono::steady_clock::time_point callerUntil{};
    };
    std::unordered_map<int, Socket> sockets;
    // The sockets withCaller, for the callers' frames to look at without the lock.
    std::atomic<int> withCaller{0};
    // The transfer thread's id: libcurl run by any other thread is a caller's.
    std::atomic<std::thread::id> transferThread{};

    std::thread thread;
};

// Holds curlMutex and marks its holder.
class WebTransferThread::CurlLock {
public:
    explicit CurlLock(Shared& shared) : shared_(shared), lock_(shared.curlMutex) { Own(); }
    CurlLock(Shared& shared, std::try_to_lock_t)
        : shared_(shared), lock_(shared.curlMutex, std::try_to_lock) {
        if (lock_.owns_lock())
            Own();
    }
    ~CurlLock() {
        if (lock_.owns_lock())
            shared_.curlOwner.store(std::thread::id());
    }
    CurlLock(const CurlLock&) = delete;
    CurlLock& operator=(const CurlLock&) = delete;
    bool owns() const { return lock_.owns_lock(); }

private:
    void Own() { shared_.curlOwner.store(std::this_thread::get_id()); }
    Shared& shared_;
    std::unique_lock<std::mutex> lock_;
};

namespace {

constexpr long kConnectBackstopMs = 30'000;
// The body type libcurl gives a POST of its own accord.
constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";
constexpr long kStallBackstopSeconds = 60;
// How long a reply is left to the frames of the caller that sent it before
// the transfer thread watches for it (a frame is some 16 ms; a thread busy
// elsewhere, or one without frames, leaves it to the transfer thread, which
// libcurl's timer wakes at least once a second while a transfer runs).
constexpr auto kCallerReplyWindow = std::chrono::milliseconds(50);

// Read in place: a reply's every header line passes here.
std::string_view Trim(std::string_view text) {
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<WebTransfer*>(user);
    const size_t bytes = size * count;
    std::lock_guard lock(transfer->bodyMutex);
    if (transfer->bodyDiscarded)
        return 0;  // ended by the main thread: nothing more is kept
    transfer->downloadedBytes += bytes;
    if (transfer->download &&
        !transfer->download->ReceiveData(reinterpret_cast<const uint8_t*>(data), bytes)) {
        transfer->refusedByHandler = true;
        return 0;  // fails the transfer with a write error
    }
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    const size_t bytes = size * count;
    ReadHeaderLine(*static_cast<WebTransfer*>(user), std::string_view(data, bytes));
    return bytes;
}

int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t /*downloaded*/, curl_off_t uploadTotal,
               curl_off_t uploaded) {
    auto* transfer = static_cast<WebTransfer*>(user);
    if (downloadTotal > 0)
        transfer->downloadTotal = downloadTotal;
    if (uploadTotal > 0)
        transfer->uploadTotal = uploadTotal;
    transfer->uploadedBytes = static_cast<uint64_t>(uploaded);
    return 0;
}

// Handles kept idle at most: as many as the game has transfers at once, mostly.
constexpr std::size_t kIdleEasyHandles = 8;

void ReleaseEasy(CURLM* multi, std::vector<CURL*>& idle, WebTransfer& transfer) {
    auto* easy = static_cast<CURL*>(transfer.easy);
    curl_multi_remove_handle(multi, easy);
    // The reset drops every option, so nothing points at this transfer's
    // buffers or callbacks any more; the connection stays in the multi
    // handle's cache either way.
    if (idle.size() < kIdleEasyHandles) {
        curl_easy_reset(easy);
        idle.push_back(easy);
    } else {
        curl_easy_cleanup(easy);
    }
    curl_slist_free_all(static_cast<curl_slist*>(transfer.headerList));
    transfer.easy = nullptr;
    transfer.headerList = nullptr;
}

using Shared = WebTransferThread::Shared;

void Unwatch(Shared& shared, int fd, Shared::Socket& socket) {
    if (socket.inEpoll)
        epoll_ctl(shared.epollFd, EPOLL_CTL_DEL, fd, nullptr);
    socket.inEpoll = false;
    socket.registered = 0;
}

// A socket that leaves the caller's care (closed, or no longer waited on).
void LeaveCaller(Shared& shared, Shared::Socket& socket) {
    if (!socket.withCaller)
        return;
    socket.withCaller = false;
    shared.withCaller.fetch_sub(1);
}

void Watch(Shared& shared, int fd, Shared::Socket& socket);

// libcurl's socket callback: what it waits for on a socket. A connection that
// goes idle between two requests stays in epoll (with the events it had), so a
// kept-alive connection costs no epoll_ctl per request; should it wake while
// idle (the server closed it), the loop drops it then.
int OnSocket(CURL* /*easy*/, curl_socket_t fd, int what, void* user, void* /*socketData*/) {
    auto& shared = *static_cast<Shared*>(user);
    if (shared.epollFd < 0)
        return 0;
    if (what == CURL_POLL_REMOVE) {
        const auto found = shared.sockets.find(fd);
        if (found == shared.sockets.end())
            return 0;
        found->second.wanted = 0;
        LeaveCaller(shared, found->second);
        if (!found->second.ours) {
            Unwatch(shared, fd, found->second);
            shared.sockets.erase(found);
        }
        return 0;
    }
    const uint32_t events =
        ((what & CURL_POLL_IN) ? uint32_t(EPOLLIN) : 0u) | ((what & CURL_POLL_OUT) ? uint32_t(EPOLLOUT) : 0u);
    Shared::Socket& socket = shared.sockets[fd];
    socket.wanted = events;
    // A connection of ours that a caller's Start has just sent a request on
    // and that now waits for the reply stays with that caller for a while:
    // the reply is read on the caller's next frames, which costs no wake of
    // the transfer thread (on another CPU, the wake cost more than the read).
    if (socket.ours && events == uint32_t(EPOLLIN) &&
        std::this_thread::get_id() != shared.transferThread.load()) {
        if (!socket.withCaller) {
            Unwatch(shared, fd, socket);
            socket.withCaller = true;
            shared.withCaller.fetch_add(1);
        }
        socket.callerUntil = std::chrono::steady_clock::now() + kCallerReplyWindow;
        return 0;
    }
    LeaveCaller(shared, socket);
    Watch(shared, fd, socket);
    return 0;
}

// Tells epoll what libcurl waits for on the socket.
void Watch(Shared& shared, int fd, Shared::Socket& socket) {
    const uint32_t events = socket.wanted;
    // A socket not opened here may have been closed and its number reused
    // unseen: it is always told to epoll anew.
    if (socket.ours && socket.inEpoll && socket.registered == events)
        return;
    epoll_event event{};
    event.events = events;
    event.data.fd = fd;
    int done = epoll_ctl(shared.epollFd, socket.inEpoll ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &event);
    if (done != 0 && errno == ENOENT)
        done = epoll_ctl(shared.epollFd, EPOLL_CTL_ADD, fd, &event);
    else if (done != 0 && errno == EEXIST)
        done = epoll_ctl(shared.epollFd, EPOLL_CTL_MOD, fd, &event);
    if (done != 0) {
        // Unwatched, the transfer ends at its time-out (or the stall backstop).
        // Not -1: libcurl would take the whole multi handle down with it.
        Log(LogType::Error,
            std::string("[WebTransfer] A socket could not be watched: ") + std::strerror(errno));
        socket.inEpoll = false;
        return;
    }
    socket.inEpoll = true;
    socket.registered = events;
}

// The sockets whose reply the caller's frames have not read in time go to
// the transfer thread's epoll (which wakes at once for a reply already there).
void HandOverLateReplies(Shared& shared) {
    if (shared.withCaller.load(std::memory_order_relaxed) == 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    for (auto& [fd, socket] : shared.sockets) {
        if (!socket.withCaller || now < socket.callerUntil)
            continue;
        LeaveCaller(shared, socket);
        Watch(shared, fd, socket);
    }
}

int OnTimer(CURLM* /*multi*/, long timeoutMs, void* user) {
    auto& shared = *static_cast<Shared*>(user);
    if (timeoutMs < 0)
        shared.timerDue.reset();
    else
        shared.timerDue = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    return 0;
}

// Sets the timerfd for libcurl's timer when it would fire too late or not at
// all. A timer that falls later or goes away leaves the timerfd as it is: the
// early wake costs less than a system call on every request.
void ArmTimer(Shared& shared) {
    if (!shared.timerDue || (shared.timerArmed && *shared.timerArmed <= *shared.timerDue))
        return;
    const auto left = std::max(std::chrono::steady_clock::duration(std::chrono::nanoseconds(1)),
                               *shared.timerDue - std::chrono::steady_clock::now());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    itimerspec when{};
    when.it_value.tv_sec = seconds.count();
    when.it_value.tv_nsec = std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count();
    if (timerfd_settime(shared.timerFd, 0, &when, nullptr) == 0)
        shared.timerArmed = shared.timerDue;
    else
        Log(LogType::Error, std::string("[WebTransfer] The timer could not be set: ") + std::strerror(errno));
}

// Runs libcurl's timer while it is due (a transfer just added is due at
// once), then sets the timerfd for the next. Under curlMutex.
void RunDueTimers(Shared& shared) {
    int running = 0;
    // Bounded: a timer due again and again is left to the timerfd's next wake.
    for (int round = 0; round < 16 && shared.timerDue && *shared.timerDue <= std::chrono::steady_clock::now();
         ++round) {
        shared.timerDue.reset();
        curl_multi_socket_action(shared.multi, CURL_SOCKET_TIMEOUT, 0, &running);
    }
    ArmTimer(shared);
}

// A connection's socket, opened as libcurl would and known as one of ours: a
// new descriptor is never in epoll, whatever an earlier socket of that number was.
curl_socket_t OnOpenSocket(void* user, curlsocktype /*purpose*/, curl_sockaddr* address) {
    auto& shared = *static_cast<Shared*>(user);
    const curl_socket_t fd = ::socket(address->family, address->socktype, address->protocol);
    if (fd != CURL_SOCKET_BAD)
        shared.sockets[fd] = Shared::Socket{0, 0, false, true};
    return fd;
}

int OnCloseSocket(void* user, curl_socket_t fd) {
    auto& shared = *static_cast<Shared*>(user);
    if (const auto found = shared.sockets.find(fd); found != shared.sockets.end()) {
        LeaveCaller(shared, found->second);
        Unwatch(shared, fd, found->second);
        shared.sockets.erase(found);
    }
    return ::close(fd);
}

// libcurl's view of what epoll saw, as its own poll would have read it: a
// hang-up or an error reads (and finds the cause), for the events asked for.
int CurlEvents(uint32_t seen, uint32_t wanted) {
    int bits = 0;
    if ((wanted & EPOLLIN) && (seen & (EPOLLIN | EPOLLHUP | EPOLLERR | EPOLLRDHUP)))
        bits |= CURL_CSELECT_IN;
    if ((wanted & EPOLLOUT) && (seen & (EPOLLOUT | EPOLLHUP | EPOLLERR)))
        bits |= CURL_CSELECT_OUT;
    return bits;
}

}  // namespace

std::string DescribeFailure(const char* cause, uint64_t received, int64_t announced, bool anyReply) {
    std::string text = cause;
    if (!anyReply && received == 0)
        return text + " (no reply received)";
    text += " (" + std::to_string(received);
    if (announced >= 0)
        text += " of " + std::to_string(announced);
    return text + " bytes of the reply received)";
}

void WebTransfer::DiscardBody() {
    std::lock_guard lock(bodyMutex);
    if (bodyDiscarded)
        return;
    bodyDiscarded = true;
    if (download)
        download->DiscardContent();
}

void ReadHeaderLine(WebTransfer& transfer, std::string_view text) {
    const std::string_view line = Trim(text);
    if (line.substr(0, 5) == "HTTP/") {
        // A new response begins (after a redirect or an interim reply): forget the last one's headers.
        transfer.statusLine = line;
        transfer.receivedHeaders.clear();
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
        const std::string_view name = Trim(line.substr(0, colon));
        const std::string_view value = Trim(line.substr(colon + 1));
        transfer.receivedHeaders[std::string(name)] = value;
        constexpr std::string_view kLength = "Content-Length";
        if (transfer.download && name.size() == kLength.size() &&
            strncasecmp(name.data(), kLength.data(), kLength.size()) == 0) {
            // Digits only: strtoull would take "-1" as 2^64 - 1 and saturate
            // an overlong number.
            uint64_t length = 0;
            const char* const last = value.data() + value.size();
            const auto [end, error] = std::from_chars(value.data(), last, length);
            if (!value.empty() && error == std::errc() && end == last)
                transfer.download->ReceiveContentLength(length);
        }
    }
}

// Shared ownership keeps the thread (and its mutex) alive until the last sent
// request lets go of it, even when that request is a static destroyed after
// this function's own static at exit.
std::shared_ptr<WebTransferThread> WebTransferThread::Owned() {
    static const std::shared_ptr<WebTransferThread> instance(new WebTransferThread());
    return instance;
}

WebTransferThread& WebTransferThread::Instance() {
    return *Owned();
}

WebTransferThread::WebTransferThread() : shared_(std::make_unique<Shared>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    shared_->multi = curl_multi_init();
    shared_->epollFd = epoll_create1(EPOLL_CLOEXEC);
    shared_->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    shared_->timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    const auto watch = [&](int fd) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        return epoll_ctl(shared_->epollFd, EPOLL_CTL_ADD, fd, &event) == 0;
    };
    if (shared_->epollFd < 0 || shared_->wakeFd < 0 || shared_->timerFd < 0 || !watch(shared_->wakeFd) ||
        !watch(shared_->timerFd)) {
        Log(LogType::Warning, std::string("[WebTransfer] No epoll for the transfer thread (") +
                                  std::strerror(errno) + "): it polls through libcurl");
        for (int* fd : {&shared_->epollFd, &shared_->wakeFd, &shared_->timerFd}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
    } else {
        curl_multi_setopt(shared_->multi, CURLMOPT_SOCKETFUNCTION, OnSocket);
        curl_multi_setopt(shared_->multi, CURLMOPT_SOCKETDATA, shared_.get());
        curl_multi_setopt(shared_->multi, CURLMOPT_TIMERFUNCTION, OnTimer);
        curl_multi_setopt(shared_->multi, CURLMOPT_TIMERDATA, shared_.get());
    }
    shared_->thread = std::thread([this] { Run(); });
    shared_->transferThread.store(shared_->thread.get_id());
}

WebTransferThread::~WebTransferThread() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
    }
    Wake();
    shared_->thread.join();
    {
        // The kept connections close through OnCloseSocket, which still needs the epoll descriptor.
        CurlLock curl(*shared_);
        curl_multi_cleanup(shared_->multi);
    }
    for (const int fd : {shared_->epollFd, shared_->wakeFd, shared_->timerFd})
        if (fd >= 0)
            ::close(fd);
    curl_global_cleanup();
}

void WebTransferThread::Wake() {
    if (shared_->wakeFd < 0) {
        curl_multi_wakeup(shared_->multi);
        return;
    }
    const uint64_t one = 1;
    // Only a full counter (2^64 - 2 wakes unread) refuses a write; the thread is awake then anyway.
    while (::write(shared_->wakeFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void WebTransferThread::Start(std::shared_ptr<WebTransfer> transfer) {
    ++unfinished_;
    // Sent at once where libcurl is free: handing it over would cost a wake
    // of the transfer thread on top of the wake for the reply. Never from
    // inside libcurl's own callbacks (they run under the lock already).
    if (shared_->epollFd >= 0 && shared_->curlOwner.load() != std::this_thread::get_id()) {
        CurlLock curl(*shared_, std::try_to_lock);
        if (curl.owns()) {
            Begin(transfer);
            RunDueTimers(*shared_);
            CollectFinished();
            return;
        }
    }
    bool wake = false;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->toStart.push_back(std::move(transfer));
        wake = !std::exchange(shared_->wakePending, true);
    }
    if (wake)
        Wake();
}

void WebTransferThread::Cancel(const std::shared_ptr<WebTransfer>& transfer) {
    bool wake = false;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->toCancel.push_back(transfer);
        wake = !std::exchange(shared_->wakePending, true);
    }
    if (wake)
        Wake();
}

void WebTransferThread::Run() {
    // Named, so a profiler (or a benchmark reading the process's threads)
    // tells the transfers' work apart.
    pthread_setname_np(pthread_self(), "web-transfer");
    shared_->transferThread.store(std::this_thread::get_id());
    constexpr int kMaxEvents = 16;
    epoll_event events[kMaxEvents];
    int running = 0;
    for (;;) {
        std::vector<std::shared_ptr<WebTransfer>> starts;
        std::vector<std::shared_ptr<WebTransfer>> cancels;
        bool stopping = false;
        {
            std::lock_guard lock(shared_->mutex);
            starts.swap(shared_->toStart);
            cancels.swap(shared_->toCancel);
            stopping = shared_->stopping;
            shared_->wakePending = false;
        }
        {
            CurlLock curl(*shared_);
            for (const auto& transfer : starts)
                Begin(transfer);
            for (const auto& transfer : cancels)
                Drop(transfer);
            if (stopping) {
                for (auto& [raw, transfer] : shared_->active)
                    ReleaseEasy(shared_->multi, shared_->idleEasy, *transfer);
                shared_->active.clear();
                for (CURL* easy : shared_->idleEasy)
                    curl_easy_cleanup(easy);
                shared_->idleEasy.clear();
                return;
            }
            if (shared_->epollFd < 0) {
                curl_multi_perform(shared_->multi, &running);
                CollectFinished();
            } else {
                RunDueTimers(*shared_);
                CollectFinished();
            }
        }
        if (shared_->epollFd < 0) {
            // Without the lock: a wake (curl_multi_wakeup) may be called meanwhile.
            curl_multi_poll(shared_->multi, nullptr, 0, 1000, nullptr);
            continue;
        }

        // Sleep until a socket libcurl waits on moves, work is handed over
        // (the eventfd) or libcurl's timer falls due (the timerfd): no time limit.
        int count = epoll_wait(shared_->epollFd, events, kMaxEvents, -1);
        if (count < 0)
            count = 0;  // a signal: go round again
        CurlLock curl(*shared_);
        for (int i = 0; i < count; ++i) {
            const int fd = events[i].data.fd;
            if (fd == shared_->wakeFd || fd == shared_->timerFd) {
                uint64_t times = 0;
                [[maybe_unused]] const ssize_t read = ::read(fd, &times, sizeof times);
                if (fd == shared_->timerFd)
                    shared_->timerArmed.reset();
                continue;
            }
            // An earlier event's action may have closed or changed this socket: look it up afresh.
            const auto found = shared_->sockets.find(fd);
            if (found == shared_->sockets.end() || found->second.wanted == 0) {
                // An idle connection moved (closed by its server): libcurl finds
                // it dead when it next looks; it is watched no longer.
                if (found != shared_->sockets.end())
                    Unwatch(*shared_, fd, found->second);
                else
                    epoll_ctl(shared_->epollFd, EPOLL_CTL_DEL, fd, nullptr);
                continue;
            }
            curl_multi_socket_action(shared_->multi, fd, CurlEvents(events[i].events, found->second.wanted),
                                     &running);
        }
        RunDueTimers(*shared_);
        CollectFinished();
        HandOverLateReplies(*shared_);
    }
}

void WebTransferThread::ServeCaller() {
    if (shared_->withCaller.load(std::memory_order_relaxed) == 0 || shared_->epollFd < 0 ||
        shared_->curlOwner.load() == std::this_thread::get_id())
        return;
    CurlLock curl(*shared_, std::try_to_lock);
    if (!curl.owns())
        return;
    // One look at every socket left with the callers, without waiting.
    constexpr size_t kMaxLooks = 16;
    pollfd looks[kMaxLooks];
    nfds_t count = 0;
    for (const auto& [fd, socket] : shared_->sockets)
        if (socket.withCaller && count < kMaxLooks)
            looks[count++] = pollfd{fd, POLLIN, 0};
    if (count > 0 && ::poll(looks, count, 0) > 0) {
        int running = 0;
        for (nfds_t i = 0; i < count; ++i)
            if (looks[i].revents & (POLLIN | POLLHUP | POLLERR | POLLRDHUP))
                curl_multi_socket_action(shared_->multi, looks[i].fd, CURL_CSELECT_IN, &running);
    }
    RunDueTimers(*shared_);
    CollectFinished();
    HandOverLateReplies(*shared_);
}

void WebTransferThread::CollectFinished() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(shared_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        WebTransfer* raw = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
        const CURLcode code = message->data.result;
        const auto found = shared_->active.find(raw);
        if (found == shared_->active.end())
            continue;
        const std::shared_ptr<WebTransfer> transfer = found->second;
        shared_->active.erase(found);
        Finish(*transfer, code);
    }
}

void WebTransferThread::Begin(const std::shared_ptr<WebTransfer>& transfer) {
    CURL* easy = nullptr;
    if (shared_->idleEasy.empty()) {
        easy = curl_easy_init();
    } else {
        easy = shared_->idleEasy.back();
        shared_->idleEasy.pop_back();
    }
    WebTransfer& t = *transfer;
    t.easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
    if (shared_->epollFd >= 0) {
        // Reset with the rest: the connection this handle opens keeps them for its close.
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, OnOpenSocket);
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, shared_.get());
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, OnCloseSocket);
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, shared_.get());
    }
    // The device's own loopback never goes through a proxy.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");

    static const char kEmpty[] = "";
    const char* body = t.body.empty() ? kEmpty : reinterpret_cast<const char*>(t.body.data());
    if (t.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (t.method == "GET" && !t.hasBody) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (t.hasBody || t.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body);
        if (t.method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, t.method.c_str());
    } else {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, t.method.c_str());
    }

    curl_slist* headers = nullptr;
    // A POST of a form names the type libcurl sends by itself when no type is
    // given: left to libcurl, the line is copied in whole, where a header of
    // the caller's goes through libcurl's formatter a byte at a time.
    const bool postsForm = t.method == "POST";
    for (const auto& [name, value] : t.headers) {
        if (postsForm && value == kFormContentType && strcasecmp(name.c_str(), "Content-Type") == 0)
            continue;
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    }
    if (!t.useHttpContinue)
        headers = curl_slist_append(headers, "Expect:");
    t.headerList = headers;
    if (headers)
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, t.redirectLimit > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, t.redirectLimit)));
    if (t.timeoutSeconds > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(t.timeoutSeconds) * 1000L);
    // The backstop for a request without a time-out of its own (and for one
    // whose caller's clock went wrong): a connection that cannot be made, or
    // that moves no byte for a minute, fails as timed out. Long downloads that
    // keep moving are not cut.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectBackstopMs);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kStallBackstopSeconds);
    // The game talks to its servers over http and https only; a URL of any
    // other scheme (file:, ftp:, ...) or a redirect to one fails.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");

    shared_->active.emplace(&t, transfer);
    curl_multi_add_handle(shared_->multi, easy);
}

void WebTransferThread::Finish(WebTransfer& transfer, int curlCode) {
    long status = 0;
    curl_easy_getinfo(static_cast<CURL*>(transfer.easy), CURLINFO_RESPONSE_CODE, &status);
    WebTransferResult& result = transfer.result;
    result.responseCode = status;
    result.headers = std::move(transfer.receivedHeaders);
    if (curlCode != CURLE_OK) {
        result.networkError = true;
        curl_off_t announced = -1;
        curl_easy_getinfo(static_cast<CURL*>(transfer.easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        const uint64_t received = transfer.downloadedBytes.load();
        const bool anyReply = !transfer.statusLine.empty();
        switch (curlCode) {
            case CURLE_OPERATION_TIMEDOUT:
                result.error = DescribeFailure(kTimedOutError, received, announced, anyReply);
                break;
            case CURLE_PARTIAL_FILE:
            case CURLE_GOT_NOTHING:
            case CURLE_RECV_ERROR:
                result.error = DescribeFailure(kConnectionClosedError, received, announced, anyReply);
                break;
            case CURLE_WRITE_ERROR:
                if (transfer.refusedByHandler) {
                    result.error = std::string(kReplyTooLargeError) + " (refused after " +
                                   std::to_string(received) + " bytes)";
                    break;
                }
                [[fallthrough]];
            default: {
                // libcurl's own words, with its code's name when the buffer is empty,
                // and never an empty text.
                std::string text = transfer.errorBuffer;
                if (text.empty())
                    text = curl_easy_strerror(static_cast<CURLcode>(curlCode));
                if (text.empty())
                    text = "transfer failed (code " + std::to_string(curlCode) + ")";
                result.error = text;
            }
        }
        transfer.DiscardBody();
    } else {
        if (status >= 400)
            result.error =
                transfer.statusLine.empty() ? "HTTP/1.1 " + std::to_string(status) : transfer.statusLine;
        if (transfer.download)
            transfer.download->CompleteContent();
    }
    ReleaseEasy(shared_->multi, shared_->idleEasy, transfer);
    {
        std::lock_guard lock(transfer.bodyMutex);
        transfer.download.reset();
    }
    // Finished before it stops counting as unfinished: whoever waits for the
    // count to drop then sees the result.
    transfer.finished.store(true);
    --unfinished_;
}

void WebTransferThread::Drop(const std::shared_ptr<WebTransfer>& transfer) {
    const auto found = shared_->active.find(transfer.get());
    if (found == shared_->active.end())
        return;  // already finished
    ReleaseEasy(shared_->multi, shared_->idleEasy, *transfer);
    {
        std::lock_guard lock(transfer->bodyMutex);
        transfer->download.reset();
    }
    shared_->active.erase(found);
    --unfinished_;
}

}  // namespace Engine
