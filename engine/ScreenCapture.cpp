/*
 * Collects screenshot requests per runtime and answers them together in the EndOfFrame phase. The
 * reader is process-wide and looked up only when answering, so replacing it also affects requests
 * already waiting.
 */
#include "engine/ScreenCapture.h"

#include <utility>
#include <vector>

#include "engine/Texture2D.h"
#include "engine/host/HostAccess.h"
#include "engine/ui/PerRuntime.h"

namespace Engine {

namespace {

ScreenCapture::Reader& TheReader() {
    static ScreenCapture::Reader reader;
    return reader;
}

// The requests of the running runtime, answered in its EndOfFrame phase.
class PendingCaptures {
public:
    // The hook captures this, so the object must stay at one address while subscribed.
    explicit PendingCaptures(Runtime& runtime) {
        hook_ = HostAccess(runtime).OnPhase(FramePhase::EndOfFrame).Subscribe([this] { Answer(); });
    }
    void Add(ScreenCapture::Done done) { waiting_.push_back(std::move(done)); }

private:
    void Answer() {
        if (waiting_.empty())
            return;
        // A callback may ask again: that request waits for the next frame.
        std::vector<ScreenCapture::Done> answered;
        // Swapping first lets a callback add to waiting_ without disturbing the loop below.
        answered.swap(waiting_);
        std::shared_ptr<Texture2D> screen;
        if (const ScreenCapture::Reader& reader = TheReader())
            screen = reader();
        // All callbacks share one texture, so pixels changed by one are seen by the next.
        for (ScreenCapture::Done& done : answered)
            if (done)
                done(screen);
    }

    std::vector<ScreenCapture::Done> waiting_;
    Subscription hook_;
};

}  // namespace

void ScreenCapture::ReadScreenAtEndOfFrame(Done done) {
    PerRuntime<PendingCaptures>::Get().Add(std::move(done));
}

void ScreenCapture::SetReader(Reader reader) {
    TheReader() = std::move(reader);
}

bool ScreenCapture::hasReader() {
    return static_cast<bool>(TheReader());
}

}  // namespace Engine
