#pragma once
// The web shop's two list replies (the virtual items and the virtual-currency
// packages) read into a small tree of records: a list of items, each with its
// price, content, attributes and purchase limits.
//
// Reading tells a key that is absent from one that holds JSON null, since the
// two mean different things (a null "price" leaves every price text unset, a
// null "sku" reads as an empty SKU). A reply that breaks a rule fails as a
// whole with XsollaReplyError naming the place and the rule; no partial list is
// ever handed on. Besides the missing required keys and the texts that are not
// integers or booleans, an object or array where a text is expected, an item or
// list element that is neither an object nor null, a quantity below zero and
// an id or quantity outside 32 bits are refused. Limit counts outside 0 to 2^31
// read as 0. SKUs are not checked for uniqueness here (the catalogue does) and
// prices are not read as numbers here (IPrice::GetAmount does).
//
// Threading: value types; any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

namespace Moorfield::Services::ExternalPayment {

// A web-shop reply that cannot be read.
class XsollaReplyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest reply body the game reads from the web shop, and the deepest
// nesting it accepts (the item tree needs seven levels; the slack is for
// members the game does not read).
inline constexpr size_t kMaxXsollaReplyBytes = 1024 * 1024;
inline constexpr int kMaxXsollaReplyDepth = 16;

// Parses a web-shop reply body: at most kMaxXsollaReplyBytes, nested at most
// kMaxXsollaReplyDepth deep (checked on the text before anything is built).
// Throws XsollaReplyError for anything else or text that is not JSON.
Engine::Json ParseXsollaReply(std::string_view body);

// The price of a web-shop item; the amounts are the reply's texts.
class IPrice {
public:
    virtual ~IPrice() = default;
    virtual const std::optional<std::string>& Amount() const = 0;
    virtual const std::optional<std::string>& AmountWithoutDiscount() const = 0;
    // The ISO 4217 code.
    virtual const std::optional<std::string>& Currency() const = 0;
    // 0 for an empty or unset text, else the text read as a number in "en-US".
    // Throws std::invalid_argument for text that does not read as a finite number.
    float GetAmount() const;
    float GetAmountWithoutDiscount() const;
};

class XsollaPrice final : public IPrice {
public:
    XsollaPrice() = default;
    // From the "price" value: absent (nullptr) or null leaves every text unset.
    explicit XsollaPrice(const Engine::Json* json);

    const std::optional<std::string>& Amount() const override { return _amount; }
    const std::optional<std::string>& AmountWithoutDiscount() const override {
        return _amountWithoutDiscount;
    }
    const std::optional<std::string>& Currency() const override { return _currency; }
    void SetAmount(std::optional<std::string> v) { _amount = std::move(v); }
    void SetAmountWithoutDiscount(std::optional<std::string> v) { _amountWithoutDiscount = std::move(v); }
    void SetCurrency(std::optional<std::string> v) { _currency = std::move(v); }

private:
    std::optional<std::string> _amount;
    std::optional<std::string> _amountWithoutDiscount;
    std::optional<std::string> _currency;
};

struct XsollaStoreContent {
    std::string Name;
    int32_t Quantity = 0;

    XsollaStoreContent() = default;
    explicit XsollaStoreContent(const Engine::Json& json);
};

struct XsollaStoreItemAttribute {
    struct XsollaValuePair {
        std::optional<std::string> ExternalID;
        std::optional<std::string> Value;

        XsollaValuePair() = default;
        // An object with no members leaves both unset.
        explicit XsollaValuePair(const Engine::Json& json);
    };

    std::string ExternalID;
    std::string Name;
    std::vector<XsollaValuePair> Values;

    XsollaStoreItemAttribute() = default;
    explicit XsollaStoreItemAttribute(const Engine::Json& json);
};

struct XsollaStoreItemLimits {
    struct XsollaPerUser {
        struct XsollaRecurrentSchedule {
            std::optional<std::string> IntervalType;
            // Seconds since the Unix epoch.
            int64_t ResetNextDate = 0;

            XsollaRecurrentSchedule() = default;
            // Null leaves the defaults.
            explicit XsollaRecurrentSchedule(const Engine::Json& json);
        };

        int32_t Available = 0;
        int32_t Total = 0;
        std::optional<XsollaRecurrentSchedule> RecurrentSchedule;

        XsollaPerUser() = default;
        // Null leaves every field at its default.
        explicit XsollaPerUser(const Engine::Json& json);
    };

    // Unset: the item has no per-user limit at all.
    std::optional<XsollaPerUser> PerUser;

    XsollaStoreItemLimits() = default;
    // Null leaves PerUser unset; an object without "per_user" gets an empty one.
    explicit XsollaStoreItemLimits(const Engine::Json& json);
};

struct XsollaStoreItem {
    int32_t ItemID = 0;
    std::string SKU;
    std::string Name;
    std::vector<XsollaStoreContent> Content;
    std::vector<XsollaStoreItemAttribute> Attributes;
    bool IsFree = false;
    XsollaPrice Price;
    std::string ImageURL;
    XsollaStoreItemLimits Limits;

    XsollaStoreItem() = default;
    // One element of "items"; null gives every field its default.
    explicit XsollaStoreItem(const Engine::Json& json);
};

struct XsollaStoreItems {
    bool HasMore = false;
    // Unset without a document.
    std::optional<std::vector<XsollaStoreItem>> Items;

    XsollaStoreItems() = default;
    // The whole reply; nullptr (no document) gives no items.
    explicit XsollaStoreItems(const Engine::Json* json);
};

// The text of a JSON value as the item model reads it: a string unchanged, a
// number in its shortest decimal form, a boolean "True" or "False"; none for
// null. Throws XsollaReplyError for an object or an array.
std::optional<std::string> XsollaValueText(const Engine::Json& value, std::string_view where);

}  // namespace Moorfield::Services::ExternalPayment
