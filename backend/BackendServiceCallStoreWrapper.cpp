/*
 * Connects the game's save store to the backend: Load fetches the cloud save and turns it into
 * store objects, and Save splits the local save into one field per category and sends it. Both
 * share the cloud state, which holds the save version last reported by the server and the token of
 * a save that got no answer. A load sets that state, and later saves send it along and update it.
 * Failures reach the caller through the completion, not as exceptions.
 */
#include "backend/BackendServiceCallStoreWrapper.h"

#include <climits>
#include <memory>
#include <random>

#include "backend/BackendClient.h"
#include "core/Debug.h"
#include "core/tasks/ThreadUtility.h"
#include "engine/Application.h"
#include "save/GenericStore.h"
#include "save/JSONParser.h"

namespace {

using namespace Moorfield::GenericStore;
using Key = BackendError::BackendErrorTypeKey;

// The reply's "saveVersion": a whole number from 0 up; none otherwise (an older server).
std::optional<int64_t> ReadSaveVersion(const Engine::Json& reply) {
    // Only a JSON whole number counts: 7 gives 7, while "7", 7.0 and -1 give none. Unsigned values
    // above INT64_MAX are refused before the conversion, because they would not fit the result.
    const Engine::Json* version = Engine::JsonMember(reply, "saveVersion");
    if (!version || !version->is_number_integer())
        return std::nullopt;
    if (version->is_number_unsigned())
        return version->get<uint64_t>() <= uint64_t(INT64_MAX)
                   ? std::optional<int64_t>(version->get<int64_t>())
                   : std::nullopt;
    const int64_t value = version->get<int64_t>();
    return value >= 0 ? std::optional<int64_t>(value) : std::nullopt;
}

// A save's own token: the same save sent again after its reply was lost names it again.
std::string NewSaveToken() {
    std::random_device device;
    std::uniform_int_distribution<uint64_t> bits;
    const uint64_t high = bits(device), low = bits(device);
    constexpr char hex[] = "0123456789abcdef";
    std::string token;
    // Shifts of 60, 56 and so on down to 0 give sixteen digits per half, highest first. Leading
    // zeros are kept, so a token is always 32 characters long.
    for (const uint64_t part : {high, low})
        for (int shift = 60; shift >= 0; shift -= 4)
            token += hex[(part >> shift) & 0xF];
    return token;
}

// Text is stored without JSON quotes; any other value is stored as its JSON text.
PropertyValue ValueOf(const Engine::Json& value) {
    return value.is_string() ? PropertyValue(value.get<std::string>())
                             : PropertyValue(Engine::WriteJson(value));
}

// Names match exactly. For anything else ReadLoadReply uses UNDECIDED.
std::optional<GSSelectionType> SelectionFromName(const std::string& name) {
    if (name == "LOCAL")
        return GSSelectionType::LOCAL;
    if (name == "REMOTE")
        return GSSelectionType::REMOTE;
    if (name == "UNDECIDED")
        return GSSelectionType::UNDECIDED;
    if (name == "UNKNOWN")
        return GSSelectionType::UNKNOWN;
    return std::nullopt;
}

// Null and values that are not text both give "", so callers can pass a member lookup straight in.
std::string Text(const Engine::Json* value) {
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace

// Builds a root object with one record per category found in the reply. Problems inside are thrown
// and caught once at the end, so the caller gets either a complete root or a LoadFailed error with
// a null root.
BackendServiceCallStoreWrapper::LoadResult BackendServiceCallStoreWrapper::ReadLoadReply(
    const Engine::Json& reply, const std::vector<SaveConverter>& converters) {
    LoadResult result;
    try {
        if (!reply.is_object())
            throw std::runtime_error("the reply is not an object");
        auto root = std::make_shared<GSObject>();
        const std::string loadedFrom = Text(Engine::JsonMember(reply, "loadedFrom"));
        if (loadedFrom == "DEVICE")
            result.method = LoadMethod::DEVICE;
        const Engine::Json* override = Engine::JsonMember(reply, "backendDataOverride");
        // The override is written to the root here and to every category record below, so it can
        // be read from either.
        if (override)
            root->data().Set("backendDataOverride", ValueOf(*override));
        result.selection = SelectionFromName(Text(Engine::JsonMember(reply, DATA_SELECTION_TYPE_KEY)))
                               .value_or(GSSelectionType::UNDECIDED);
        for (const Category category : kAllCategories) {
            const auto node = RootNodeName(category);
            // A category without a node name is skipped when loading, whereas BuildSaveFields
            // treats it as an error.
            if (!node || node->empty())
                continue;
            const Engine::Json* holder = Engine::JsonMember(reply, *node);
            if (!holder)
                continue;
            if (!holder->is_object())
                throw std::runtime_error("the category \"" + *node + "\" is not an object");
            // The node name appears twice in the reply: the data sits at reply[node][node]. An
            // absent outer member skips the category, but one that is present and not an object
            // fails the whole load.
            const Engine::Json* graph = Engine::JsonMember(*holder, *node);
            // An account without data for this category: nothing to take.
            if (!graph)
                continue;
            JSONParser parser;
            parser.SetSaveConverters(converters);
            GSObjectPtr record = parser.RootDeserialize(*graph);
            // A category whose data deserializes to null still gets an empty record, so its node
            // is present in the root.
            if (!record)
                record = std::make_shared<GSObject>();
            if (override)
                record->data().Set("backendDataOverride", ValueOf(*override));
            record->Clean();
            root->data().Set(*node, PropertyValue(record));
        }
        // Assigned only once every category has been read; the catch below returns a fresh result,
        // so no half-filled root gets out.
        result.root = root;
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogError(std::string("[Backend] The cloud save could not be read: ") +
                                         e.what());
        return LoadResult{GSSelectionType::UNKNOWN, LoadMethod::GAME_SERVICE, nullptr,
                          GSError(GSErrorType::LoadFailed, e.what())};
    }
    return result;
}

// Produces one field per category, each value wrapped again under its node name: node "a" with
// data 1 gives the field a = {"a":1}. The loop goes on after a failure so that every bad category
// is logged, but error keeps only the last one, and Save sends nothing when it is set.
BackendServiceCallStoreWrapper::SaveFields BackendServiceCallStoreWrapper::BuildSaveFields(
    const std::string& data) {
    SaveFields out;
    const auto parsed = Engine::TryParseJson(data);
    for (const Category category : kAllCategories) {
        const std::string name = CategoryName(category);
        const auto node = RootNodeName(category);
        if (!node || node->empty()) {
            Moorfield::Core::Debug::LogError(
                "BackendServiceCallManagement.Save: can not find entry name for category[" + name +
                "]. Abort.");
            out.error = GSError(GSErrorType::SaveFailed, "Failed to get root entry name for [" + name + "].");
            continue;
        }
        // Data that is not a JSON object ends up here for every category that has a node name.
        if (!parsed || !parsed->is_object() || !parsed->contains(*node)) {
            Moorfield::Core::Debug::LogError(
                "BackendServiceCallManagement.Save: can not find data for category[" + name + "]. Abort.");
            out.error = GSError(GSErrorType::SaveFailed, "Failed to get data for [" + name + "].");
            continue;
        }
        const Engine::Json& member = (*parsed)[*node];
        // A null member is present but holds nothing to save, so it fails with its own message.
        if (member.is_null()) {
            Moorfield::Core::Debug::LogError(
                "BackendServiceCallManagement.Save: can not extract data subset using key[" + *node +
                "]. Abort.");
            out.error =
                GSError(GSErrorType::SaveFailed, "Failed to extract data subset using key [" + *node + "].");
            continue;
        }
        try {
            Engine::Json one = Engine::Json::object();
            one[*node] = member;
            out.fields.emplace_back(*node, Engine::WriteJson(one));
        } catch (const std::exception& e) {
            Moorfield::Core::Debug::LogError(
                std::string("BackendServiceCallManagement.Save: unexpected exception occured:\n") + e.what());
            out.error = GSError(GSErrorType::SaveFailed, e.what());
        }
    }
    return out;
}

void BackendServiceCallStoreWrapper::Load(LoadCompletion completion) {
    // Without a client, or without an identity below, the completion runs before Load returns.
    if (!client_) {
        completion(GSSelectionType::UNKNOWN, LoadMethod::GAME_SERVICE, nullptr,
                   GSError(GSErrorType::LoadFailed, "No backend is configured."));
        return;
    }
    const UserAuthenticationData identity = BackendClient::GenerateDefaultUserAuthenticationData();
    if (identity.platformId.empty() || identity.platform.empty()) {
        Moorfield::Core::Debug::LogError(
            "Load: Unable to get platform or platformID to request data from the backend.");
        completion(GSSelectionType::UNKNOWN, LoadMethod::GAME_SERVICE, nullptr,
                   GSError(GSErrorType::LoadFailed,
                           "Failed to get platform or platformID to request player's remote data."));
        return;
    }
    auto& store = BackendClient::store();
    BackendClient::Fields fields = {
        {"lastUpdatedTimeStampFromDevice", store.localDataLastSavedTime()},
        {"lastSeasonFromDevice", std::to_string(store.currentSeasonLocalData())},
        // No interstitial override is set on this build.
        {"interstitialMainPurchaseCutoffOverride", "-1"},
        {"interstitialMainSeasonCutoffOverride", "-1"},
        {"interstitialEventPurchaseCutoffOverride", "-1"},
        {"interstitialEventSeasonCutoffOverride", "-1"},
    };
    // The callbacks capture these copies instead of the wrapper itself, so a late reply does not
    // touch it. The client is a raw pointer and has to outlive the request.
    BackendClient* client = client_;
    const auto converters = saveConverters_;
    auto cloud = cloud_;
    client->LoadUserData(
        identity, std::move(fields),
        [client, completion, converters, cloud](const Engine::Json& reply) {
            // The version is replaced even when the reply has none; Save then sends neither
            // version nor token. The lost token belongs to the state before this load, so it is
            // dropped.
            cloud->version = ReadSaveVersion(reply);
            cloud->lostToken.clear();
            auto& store = BackendClient::store();
            store.SetSessionKey(Text(Engine::JsonMember(reply, "sessionKey")));
            // The uid may be a number or text, and both are kept as text: 123 is stored as "123".
            if (const Engine::Json* uid = Engine::JsonMember(Engine::JsonMember(reply, "user"), "uid");
                uid && (uid->is_number_integer() || uid->is_string())) {
                const std::string text = uid->is_string() ? uid->get<std::string>() : Engine::WriteJson(*uid);
                const std::string stored = store.uid();
                // The stored uid must be compared before SetUid overwrites it. Only a different,
                // non-empty one becomes the previous uid.
                if (!stored.empty() && stored != text)
                    store.SetPreviousUID(stored);
                store.SetUid(text);
            }
            // A load only ever raises this flag; a successful save lowers it.
            if (Engine::JsonMember(reply, "backendDataOverride"))
                client->SendServerOverrideOnNextSave(true);
            LoadResult result = ReadLoadReply(reply, converters);
            // The completion receives the save before the auxiliary data is handled. A save that
            // could not be read is reported through the same call with its error set.
            completion(result.selection, result.method, result.root, result.error);
            client->HandleAuxiliaryData(reply);
        },
        [completion](const BackendError& error) {
            // Bans and maintenance keep their own error types so the caller can tell them apart;
            // everything else becomes LoadFailed.
            const GSErrorType type = error.errorType == Key::USER_BANNED        ? GSErrorType::UserBanned
                                     : error.errorType == Key::MAINTENANCE_MODE ? GSErrorType::MaintenanceMode
                                                                                : GSErrorType::LoadFailed;
            completion(GSSelectionType::UNKNOWN, LoadMethod::GAME_SERVICE, nullptr,
                       GSError(type, error.errorDescription));
        });
}

// The category argument is unnamed and unused: every call sends all categories found in data.
void BackendServiceCallStoreWrapper::Save(Category, const std::string& data, SaveCompletion completion) {
    if (!client_) {
        completion(GSError(GSErrorType::SaveFailed, "No backend is configured."));
        return;
    }
    // Held by shared pointer because the lambda below adds to the fields and then moves them out,
    // which its const captures would not allow. For the same reason send can run only once.
    auto built = std::make_shared<SaveFields>(BuildSaveFields(data));
    // One missing category fails the whole save before anything is sent.
    if (built->error) {
        completion(built->error);
        return;
    }
    BackendClient* client = client_;
    auto prompt = invalidUserPrompt_;
    auto stalePrompt = staleSavePrompt_;
    auto cloud = cloud_;
    // The identity and the request are made on the main thread.
    auto send = [client, built, completion, prompt, stalePrompt, cloud] {
        const UserAuthenticationData identity = BackendClient::GenerateDefaultUserAuthenticationData();
        if (identity.platformId.empty() || identity.platform.empty()) {
            Moorfield::Core::Debug::LogError(
                "Save: Unable to get platform or platformID to send data to the backend.");
            completion(GSError(GSErrorType::SaveFailed,
                               "Failed to get platform or platformID to identify the player."));
            return;
        }
        std::string token;
        // Version and token go together: with a known version 7, the request carries saveVersion
        // "7" and a fresh token. Without a version the token stays empty, which the error callback
        // checks.
        if (cloud->version) {
            token = NewSaveToken();
            built->fields.emplace_back("saveVersion", std::to_string(*cloud->version));
            built->fields.emplace_back("saveToken", token);
            // Names the earlier save that got no answer, beside this save's own token.
            if (!cloud->lostToken.empty())
                built->fields.emplace_back("lostSaveToken", cloud->lostToken);
        }
        client->SaveUserData(
            identity, std::move(built->fields),
            [client, completion, cloud](const Engine::Json& reply) {
                // The override's refusal comes as a reply, but nothing was stored: the
                // save failed, and the next one completes the override.
                if (const Engine::Json* error = Engine::JsonMember(reply, "error");
                    error && error->is_string() &&
                    error->get<std::string>() == BackendError::TypeName(Key::DATA_OVERRIDE_REQUIRED)) {
                    Moorfield::Core::Debug::LogError(
                        "[Backend] The cloud save was refused until the data override is completed; the "
                        "next save completes it.");
                    client->SendServerOverrideOnNextSave(true);
                    completion(GSError(GSErrorType::SaveFailed, "DATA_OVERRIDE_REQUIRED"));
                    return;
                }
                client->SendServerOverrideOnNextSave(false);
                // A reply without a version leaves both the known version and the lost token as
                // they were.
                if (const auto version = ReadSaveVersion(reply)) {
                    cloud->version = version;
                    cloud->lostToken.clear();
                }
                completion(std::nullopt);
                client->HandleAuxiliaryData(reply);
            },
            [completion, prompt, stalePrompt, cloud, token](const BackendError& error) {
                // No answer: the save may have been stored all the same.
                if (!token.empty() &&
                    (error.unreachable || error.errorType == Key::WWW ||
                     error.errorType == Key::NO_RESPONSE || error.errorType == Key::MALFORMED_RESPONSE))
                    cloud->lostToken = token;
                // The prompts come in addition to the completion, which still reports SaveFailed
                // below.
                if (error.errorType == Key::INVALID_USER && prompt)
                    prompt();
                // The known version is not changed here, so later saves send the same number until
                // a load brings a new one.
                if (error.errorType == Key::SAVE_VERSION_CONFLICT) {
                    Moorfield::Core::Debug::LogError(
                        "[Backend] The cloud save was refused: another device saved this account since it "
                        "was loaded here.");
                    if (stalePrompt)
                        stalePrompt();
                }
                completion(GSError(GSErrorType::SaveFailed, error.errorDescription));
            });
    };
    // Already on the main thread, the request is made directly; other threads hand it over below.
    if (Engine::Application::onMainThread()) {
        send();
        return;
    }
    // The thread utility lets this thread go (with an exception) when the runtime quits.
    try {
        ThreadUtility::RunOnMainThread(send);
    } catch (const std::exception& e) {
        // Reports the failure from the calling thread, so the caller still gets an answer when the
        // hand-over throws.
        completion(GSError(GSErrorType::SaveFailed, std::string("The cloud save was not sent: ") + e.what()));
    }
}
