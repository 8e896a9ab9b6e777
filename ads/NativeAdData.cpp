/*
 * Converts the service's ad message into plain structs. The parser fills a local record section by
 * section, stops at the first problem and prefixes the error with where it happened; only a
 * complete record reaches the caller. A separate function maps creative types to picture layouts.
 */
#include "ads/NativeAdData.h"

#include "ads/JsonFields.h"

namespace {

using adjson::json;

// Has three outcomes: true with a pointer, true with null when the section is absent, and false
// when it is not an object. The pointer leads into the document, so it is valid only while that
// document lives unchanged.
bool Sub(const json& doc, const char* key, const json*& out, std::string& error) {
    out = nullptr;
    auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) return true;
    if (!it->is_object()) {
        error = std::string("\"") + key + "\" is not an object";
        return false;
    }
    out = &*it;
    return true;
}

bool ReadItem(const json& j, NativeAdItem& item, std::string& error) {
    if (!j.is_object()) {
        error = "an entry of \"adList\" is not an object";
        return false;
    }
    using namespace adjson;
    // The && chain stops at the first bad field, so the error names that one and is not
    // overwritten by a later reader.
    return ReadString(j, "adId", item.adId, error) && ReadString(j, "title", item.title, error) &&
           ReadString(j, "desc", item.desc, error) && ReadString(j, "source", item.source, error) &&
           ReadString(j, "icon", item.icon, error) && ReadStringList(j, "imgUrlList", item.imgUrlList, error) &&
           ReadStringList(j, "videoUrlList", item.videoUrlList, error) &&
           ReadStringList(j, "videoRatio", item.videoRatio, error) && ReadString(j, "logoUrl", item.logoUrl, error) &&
           ReadString(j, "clickBtnTxt", item.clickBtnTxt, error) &&
           ReadInt(j, "creativeType", item.creativeType, error) &&
           ReadInt(j, "interactionType", item.interactionType, error);
}

}  // namespace

bool ParseNativeAdData(std::string_view text, NativeAdData& out, std::string& error) {
    using namespace adjson;
    json doc;
    if (!ParseObject(text, doc, error)) return false;
    // Filled locally and moved out at the very end, which is what keeps the caller's record intact
    // on failure.
    NativeAdData data;
    if (!ReadInt(doc, "code", data.code, error)) return false;

    auto list = doc.find("adList");
    // Unlike the other keys, the list is required: absent or null is an error here.
    if (list == doc.end() || list->is_null()) {
        error = "\"adList\" is missing";
        return false;
    }
    if (!list->is_array()) {
        error = "\"adList\" is not a list";
        return false;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        // A fresh item per entry, so fields missing from one ad do not inherit values from the ad
        // before it.
        NativeAdItem item;
        if (!ReadItem((*list)[i], item, error)) {
            // One bad entry rejects the whole message. A numeric title in the second ad reads:
            // adList[1]: "title" is not a text.
            error = "adList[" + std::to_string(i) + "]: " + error;
            return false;
        }
        data.adList.push_back(std::move(item));
    }
    if (data.adList.empty()) {
        error = "\"adList\" holds no ad";
        return false;
    }

    const json* config = nullptr;
    if (!Sub(doc, "config", config, error)) return false;
    // Without a config section the defaults stand: a transparent close button of size zero, and no
    // ad clicks from background or text.
    if (config) {
        auto& c = data.config;
        bool ok = ReadBool(*config, "closeBgBtn", c.closeBgBtn, error) && ReadBool(*config, "isTest", c.isTest, error) &&
                  ReadBool(*config, "isTextBtn", c.isTextBtn, error) &&
                  ReadInt(*config, "closeBtnWidth", c.closeBtnWidth, error) &&
                  ReadInt(*config, "closeBtnHeight", c.closeBtnHeight, error) &&
                  ReadInt(*config, "closePosX", c.closePosX, error) && ReadInt(*config, "closePosY", c.closePosY, error);
        if (!ok) {
            error = "config: " + error;
            return false;
        }
    }
    const json* icon = nullptr;
    if (!Sub(doc, "icon", icon, error)) return false;
    if (icon) {
        auto& l = data.icon;
        bool ok = ReadInt(*icon, "type", l.type, error) && ReadString(*icon, "horizontal", l.horizontal, error) &&
                  ReadString(*icon, "vertical", l.vertical, error) &&
                  ReadInt(*icon, "horizontal_num", l.horizontal_num, error) &&
                  ReadInt(*icon, "vertical_num", l.vertical_num, error);
        if (!ok) {
            error = "icon: " + error;
            return false;
        }
    }
    // Every section has passed by now, so this is the only place that writes the output.
    out = std::move(data);
    return true;
}

NativeAdLayout LayoutForCreativeType(int creativeType) {
    // Only 102 to 109 are shifted: 107 becomes 7 and gives the video layout, while 101 and 110
    // stay as they are and give None. Type 5, and so 105, has no layout either.
    int t = creativeType >= 102 && creativeType <= 109 ? creativeType - 100 : creativeType;
    switch (t) {
        case 2:
        case 3:
        case 4: return NativeAdLayout::SmallPicture;
        case 6:
        case 9: return NativeAdLayout::LargePicture;
        case 7: return NativeAdLayout::VideoPicture;
        case 8: return NativeAdLayout::ThreePictures;
        default: return NativeAdLayout::None;
    }
}
