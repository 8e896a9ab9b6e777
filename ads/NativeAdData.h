#pragma once
// The native-ad records the service sends ("callNaviteData", "callIconNaviteData"); the JSON keys are
// the field names.

#include <string>
#include <string_view>
#include <vector>

struct NativeAdConfig {
    bool closeBgBtn = false;  // a click on the background counts as an ad click
    bool isTest = false;      // the close button is drawn (transparent otherwise)
    bool isTextBtn = false;   // a click on the text group counts as an ad click
    int closeBtnWidth = 0;
    int closeBtnHeight = 0;
    int closePosX = 0;
    int closePosY = 0;
};

struct NativeAdItem {
    std::string adId;
    std::string title;
    std::string desc;
    std::string source;
    std::string icon;
    std::vector<std::string> imgUrlList;
    std::vector<std::string> videoUrlList;
    std::vector<std::string> videoRatio;
    std::string logoUrl;
    std::string clickBtnTxt;
    int creativeType = 0;
    int interactionType = 0;
};

struct IconAdLayout {
    int type = 0;
    std::string horizontal;  // "left", "right" or other (centred)
    std::string vertical;    // "top", "bottom" or other (centred)
    int horizontal_num = 0;  // offset from that side, canvas units
    int vertical_num = 0;
};

struct NativeAdData {
    std::vector<NativeAdItem> adList;
    int code = 0;
    NativeAdConfig config;
    IconAdLayout icon;
};

// Missing or null keys keep their defaults; a key of the wrong type, or no ad in `adList`, fails with
// `error` naming it, and `out` is left alone.
bool ParseNativeAdData(std::string_view json, NativeAdData& out, std::string& error);

// The picture layout of a creative type (the 100 range repeats 2 to 9).
enum class NativeAdLayout { None, SmallPicture, LargePicture, VideoPicture, ThreePictures };
NativeAdLayout LayoutForCreativeType(int creativeType);
