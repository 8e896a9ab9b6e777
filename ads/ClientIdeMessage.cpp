/*
 * Receives the advertising service's messages and routes each one to the part of the game it
 * concerns. Awake makes the object the bridge's receiver, keeps it alive across scene loads and
 * then announces that it is ready. From then on HandleMessage finds the method for a handler name
 * and passes it the text argument. The methods either run callbacks stored in the Action fields or
 * forward the request to a live ad view, mask or operation object. Unreadable JSON and absent
 * targets are logged and dropped.
 */
#include "ads/ClientIdeMessage.h"

#include <nlohmann/json.hpp>

#include "ads/ADCanvasIconInfo.h"
#include "ads/ADCanvasInfo.h"
#include "ads/ClientIde.h"
#include "ads/ClientIdeSystem.h"
#include "ads/JADMask.h"
#include "ads/JOperateFunction.h"
#include "ads/NativeAdData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/publisher/PublisherBridge.h"

using tl::Debug;

ClientIdeMessage* ClientIdeMessage::Instance() { return tl::Engine::Current().Singleton<ClientIdeMessage>().get(); }

ClientIdeMessage* ClientIdeMessage::GetOrCreate() {
    if (ClientIdeMessage* live = Instance()) return live;
    auto* go = tl::GameObject::Create(kObjectName);
    auto* made = go->AddComponent<ClientIdeMessage>();
    return Instance() ? Instance() : made;  // inside a scene build it wakes with the scene
}

void ClientIdeMessage::Awake() {
    auto& slot = tl::Engine::Current().Singleton<ClientIdeMessage>();
    // The first to wake wins here, unlike the ad views, where the latest takes the slot. A
    // duplicate returns before registered_ is set, so its OnDestroy leaves the receiver and the
    // slot alone.
    if (slot && slot.get() != this) {
        Debug::Log("销毁自身");
        tl::Object::Destroy(gameObject());
        return;
    }
    slot = this;
    registered_ = true;
    Debug::Log("赋值自身instance");
    tl::Object::DontDestroyOnLoad(gameObject());
    // The bridge keeps the lambda, so it captures a reference that is checked on each message
    // instead of a bare `this`.
    tl::Ref<ClientIdeMessage> self(this);
    bridgeToken_ = tl::PublisherBridge::Current().SetReceiver([self](const std::string& h, const std::string& a) {
        if (ClientIdeMessage* receiver = self.get()) receiver->HandleMessage(h, a);
    });
    // Comes last so that the receiver is already in place if the service answers at once.
    ClientIdeSystem::Control(ClientIde::Ready);
}

void ClientIdeMessage::OnDestroy() {
    if (!registered_) return;
    tl::PublisherBridge::Current().ClearReceiver(bridgeToken_);
    auto& slot = tl::Engine::Current().Singleton<ClientIdeMessage>();
    if (slot.get() == this) slot.reset();
}

// Returns true once a handler has run, even if that handler dropped its argument, and false only
// for an unknown name. Names are compared exactly, and the texts in the table are the service's
// side of the contract: a method can be renamed, its text cannot.
bool ClientIdeMessage::HandleMessage(const std::string& handler, const std::string& argument) {
    using Handler = void (ClientIdeMessage::*)(const std::string&);
    static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
        {"callMsg", &ClientIdeMessage::callMsg},
        {"callFail", &ClientIdeMessage::callFail},
        {"callChannel", &ClientIdeMessage::callChannel},
        {"callYSVal", &ClientIdeMessage::callYSVal},
        {"callAbPath", &ClientIdeMessage::callAbPath},
        {"abMask", &ClientIdeMessage::abMask},
        {"callAcceptOperate", &ClientIdeMessage::callAcceptOperate},
        {"callNaviteData", &ClientIdeMessage::callNaviteData},
        {"callIconNaviteData", &ClientIdeMessage::callIconNaviteData},
        {"IconSetActive", &ClientIdeMessage::IconSetActive},
        {"hideNavite", &ClientIdeMessage::hideNavite},
        {"hideIconNavite", &ClientIdeMessage::hideIconNavite},
    };
    for (const auto& [name, fn] : kHandlers)
        if (name == handler) {
            (this->*fn)(argument);
            return true;
        }
    Debug::LogWarning("advertising service: unknown handler \"" + handler + "\"; message dropped");
    return false;
}

// ---- rewarded video ----

void ClientIdeMessage::callMsg(const std::string& result) {
    Debug::Log("接收成功");
    // An empty result runs no callback at all, not even with false; failure is reported through
    // callFail.
    if (!result.empty() && Action) {
        auto callback = Action;  // the callback may replace Action while it runs
        callback(true);
    }
}

void ClientIdeMessage::callFail(const std::string& error) {
    Debug::Log("err：" + error);
    if (Action) {
        auto callback = Action;
        callback(false);
    }
}

// ---- channel settings ----

ChannelObj ClientIdeMessage::ChannelSettings() const {
    // The order follows the ChannelObj constructor, with showLogout before showExit.
    return ChannelObj(initChannel, mail, moreGames, ysclBtn, showMail, showAdIcon, showLogout, showExit, showSideCard,
                      platform);
}

void ClientIdeMessage::StoreChannel(const ChannelObj& c) {
    initChannel = c.initChannel();
    mail = c.mail();
    moreGames = c.moreGames();
    ysclBtn = c.ysclBtn();
    showMail = c.showMail();
    showAdIcon = c.showAdIcon();
    showLogout = c.showLogout();
    showExit = c.showExit();
    showSideCard = c.showSideCard();
    platform = c.platform();
    // Derived from the fields above, so it must be recomputed whenever they change: a channel that
    // allows only the mail line still gives true.
    showAdView = ysclBtn || moreGames || showMail;
    showAdIconView = showAdIcon;
}

void ClientIdeMessage::callChannel(const std::string& json) {
    if (json.empty()) {
        Debug::Log("使用默认参数");
    } else {
        ChannelObj parsed;
        std::string error;
        if (!ParseChannelObj(json, parsed, error)) {
            Debug::LogError("advertising service: channel settings dropped: " + error);
            return;  // the waiting callbacks keep waiting for a readable answer
        }
        StoreChannel(parsed);
    }
    // An empty message also gets here, and then answers with what the fields already hold. The
    // copy gives every waiting callback the same values, even if one of them changes the fields.
    const ChannelObj settings = ChannelSettings();
    // Looping over a separate list also keeps the iteration valid when a callback adds to
    // ActionCh.
    std::vector<std::function<void(const ChannelObj&)>> waiting;
    waiting.swap(ActionCh);  // callbacks that ask again wait for the next answer
    for (auto& callback : waiting)
        if (callback) callback(settings);
}

// ---- privacy text and resource paths ----

void ClientIdeMessage::callYSVal(const std::string& text) {
    // An empty text is only logged; the callback still runs with it, so whoever asked gets an
    // answer.
    if (text.empty()) Debug::Log("没有接收到参数");
    if (ActionString) {
        auto callback = ActionString;
        callback(text);
    }
}

// All or nothing: ["a","b"] passes two paths on, ["a",1] is dropped whole, and [] reaches the
// callback as an empty list.
void ClientIdeMessage::callAbPath(const std::string& jsonList) {
    std::vector<std::string> paths;
    try {
        auto doc = nlohmann::json::parse(jsonList);
        // Thrown so that a wrong shape ends in the same catch, and the same log message, as a JSON
        // syntax error.
        if (!doc.is_array()) throw std::runtime_error("not a list");
        for (const auto& p : doc) {
            if (!p.is_string()) throw std::runtime_error("an entry is not a text");
            paths.push_back(p.get<std::string>());
        }
    } catch (const std::exception& e) {
        Debug::LogError(std::string("advertising service: resource paths dropped: expected a JSON list of texts (") +
                        e.what() + ")");
        return;
    }
    if (ActionAb) {
        auto callback = ActionAb;
        callback(paths);
    }
}

// ---- ad views and operations ----

void ClientIdeMessage::abMask(const std::string&) {
    if (JADMask* mask = JADMask::Instance()) mask->Hide();
    else Debug::LogWarning("advertising service: abMask without an ad mask view; dropped");
}

void ClientIdeMessage::callAcceptOperate(const std::string& operation) {
    if (JOperateFunction* op = JOperateFunction::Instance()) op->AcceptOperate(operation);
    else Debug::LogWarning("advertising service: operation \"" + operation + "\" without an operation object; dropped");
}

void ClientIdeMessage::callNaviteData(const std::string& json) {
    ADCanvasInfo* view = ADCanvasInfo::Instance();
    if (!view) {
        Debug::LogError("原生加载失败");
        Debug::LogError("请添加广告预制体");
        return;
    }
    // Parsed into a local, so a malformed message leaves the ad already on screen untouched.
    NativeAdData data;
    std::string error;
    if (!ParseNativeAdData(json, data, error)) {
        Debug::LogError("advertising service: native ad dropped: " + error);
        return;
    }
    view->ShowAd(data);
}

void ClientIdeMessage::callIconNaviteData(const std::string& json) {
    ADCanvasIconInfo* view = ADCanvasIconInfo::Instance();
    if (!view) {
        Debug::LogError("原生ICON加载失败");
        Debug::LogError("请添加广告预制体");
        return;
    }
    // The same data type as for the large ad; this view also uses its icon layout for placement.
    NativeAdData data;
    std::string error;
    if (!ParseNativeAdData(json, data, error)) {
        Debug::LogError("advertising service: icon native ad dropped: " + error);
        return;
    }
    view->ShowAd(data);
}

void ClientIdeMessage::IconSetActive(const std::string& show) {
    // Only the exact text "true" switches the group on; "True", "1" or an empty text switches it
    // off.
    if (ADCanvasIconInfo* view = ADCanvasIconInfo::Instance()) view->SetGroupActive(show == "true");
    else Debug::LogWarning("advertising service: IconSetActive without an icon ad view; dropped");
}

void ClientIdeMessage::hideNavite(const std::string&) {
    // The service itself asked for this, so the view is closed through the path without a report.
    if (ADCanvasInfo* view = ADCanvasInfo::Instance()) view->CloseWithoutReport();
    else Debug::LogWarning("advertising service: hideNavite without a native ad view; dropped");
}

void ClientIdeMessage::hideIconNavite(const std::string&) {
    if (ADCanvasIconInfo* view = ADCanvasIconInfo::Instance()) view->CloseWithoutReport();
    else Debug::LogWarning("advertising service: hideIconNavite without an icon ad view; dropped");
}
