// Records from anywhere, read straight from their text: whatever the bytes,
// the direct read must never crash, hang or leak, must refuse every text the
// document read refuses, and where it reads a record it must come out as the
// document read makes it, with the same log lines.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Fields.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"

namespace {

struct Price : Engine::Record {
    int32_t amount = 0;
    std::string currency;
};

struct Offer : Engine::Record {
    bool active = false;
    int32_t count = 0;
    int64_t total = 0;
    float ratio = 0;
    double rate = 0;
    std::string title;
    Price price;
    std::vector<int32_t> tiers;
    std::vector<std::string> tags;
    std::vector<Price> prices;
    Engine::Color tint;
    Engine::Json extra;
};

const bool registered = [] {
    using Engine::Fields;
    Fields::Register<Price>("FuzzPrice", {Fields::Field("amount", &Price::amount, 5),
                                          Fields::Field("currency", &Price::currency, std::string("cash"))});
    Fields::Register<Offer>("FuzzOffer",
                            {Fields::Field("active", &Offer::active), Fields::Field("count", &Offer::count),
                             Fields::Field("total", &Offer::total), Fields::Field("ratio", &Offer::ratio),
                             Fields::Field("rate", &Offer::rate), Fields::Field("title", &Offer::title),
                             Fields::Field("price", &Offer::price), Fields::Field("tiers", &Offer::tiers),
                             Fields::Field("tags", &Offer::tags), Fields::Field("prices", &Offer::prices),
                             Fields::Field("tint", &Offer::tint), Fields::Field("extra", &Offer::extra)});
    return true;
}();

std::vector<std::string> lines;

void Collect(const Engine::LogEntry& entry) {
    lines.push_back(entry.message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)registered;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto previous = Engine::Logger::instance().SetSink(Collect);

    lines.clear();
    bool handled = false;
    const auto direct = Engine::Fields::FromJsonText("FuzzOffer", text, handled);
    const std::vector<std::string> directLines = lines;
    if (!handled && (direct != nullptr || !directLines.empty()))
        std::abort();  // an attempt handed back must leave nothing behind

    lines.clear();
    const auto document = Engine::TryParseJson(text);
    if (handled) {
        if (!document || !document->is_object())
            std::abort();  // read straight from text the document read refuses
        const auto record = Engine::Fields::FromJson("FuzzOffer", *document);
        if (Engine::WriteJson(Engine::Fields::ToJson(*record, "FuzzOffer")) !=
                Engine::WriteJson(Engine::Fields::ToJson(*direct, "FuzzOffer")) ||
            lines != directLines)
            std::abort();
    }

    // The reader alone, skipping a whole value: it may accept no more than the document read.
    try {
        Engine::JsonReader in(text);
        in.Skip();
        in.Finish();
        if (!document)
            std::abort();
    } catch (const Engine::JsonReader::GiveUp&) {
    }
    Engine::Logger::instance().SetSink(previous);
    return 0;
}
