/*
 * Replays a fixed list of malformed and extreme messages through the fuzz entry as an ordinary
 * test, so they are covered without a fuzzer running. Each text is sent once for each of the
 * twelve handler selectors. The entry keeps one world between calls, so effects can build up
 * across the whole run. A well-formed ad sent at the end must still be shown.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ads/ADCanvasInfo.h"
#include "ads/ClientIdeMessage.h"

// Defined in AdsJsonFuzz.cpp, which has to be linked into the same binary.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Deep('[', ']', 2) gives "[[]]". Large depths put pressure on parsers that recurse once per
// level.
std::string Deep(char open, char close, int depth) { return std::string(depth, open) + std::string(depth, close); }

TEST(AdsJsonFuzz, NastyServiceMessagesAreRefusedWithoutHarm) {
    const std::vector<std::string> corpus = {
        "", "{", "}", "[]", "{}", "null", "true", "0", "\"\"", "{\"adList\":[]}", "{\"adList\":[{}]}",
        R"({"adList":[{"creativeType":8,"imgUrlList":[]}]})",
        R"({"adList":[{"creativeType":8,"imgUrlList":["a"]}],"config":{"closeBtnWidth":-5}})",
        R"({"adList":[{"creativeType":108,"imgUrlList":["a","b","c","d"]}],"icon":{"horizontal":"left"}})",
        R"({"adList":[{"creativeType":2147483647}]})", R"({"adList":[{"creativeType":2147483648}]})",
        R"({"adList":[{"creativeType":-2147483649}]})", R"({"adList":[{"creativeType":1e300}]})",
        R"({"adList":[{"creativeType":-0.0}]})", R"({"adList":[{"creativeType":"7"}]})",
        R"({"adList":[{"adId":null,"title":{"a":1}}]})", R"({"adList":{"0":{}}})", R"({"adList":[1,2,3]})",
        R"({"adList":[{}],"config":[],"icon":7})", R"({"code":18446744073709551615,"adList":[{}]})",
        R"({"channelName":"test","showExit":true})", R"({"channelName":"\u0000"})", R"({"mail":"\ud800"})",
        R"({"a":1,"a":2})", "{\"mail\":\"\xc3\x28\"}", "\xef\xbb\xbf{}", "{\"x\":1}garbage", "[\"ab\",1]",
        "[\"ab/fish\"]", "true", "false", "Lucky bag rain", "Random props", std::string("{\0}", 3),
        Deep('[', ']', 20000), Deep('{', '}', 1) , "{\"a\":" + Deep('[', ']', 20000) + "}",
        std::string(70000, '['), "[" + std::string(30000, '1') + "]", std::string(1000, '"'),
    };
    // Twelve is the length of kHandlers. Selector 12 would wrap round to handler 0, so a handler
    // added there needs this bound raised too.
    for (uint8_t selector = 0; selector < 12; ++selector)
        for (const std::string& text : corpus) {
            // Selector 0 is itself a NUL byte, and one text holds another, so the length is passed
            // along instead of relying on a terminator.
            std::string input(1, static_cast<char>(selector));
            input += text;
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        }
    // The receiver and the views are still there and still answer.
    ASSERT_NE(ClientIdeMessage::Instance(), nullptr);
    ASSERT_NE(ADCanvasInfo::Instance(), nullptr);
    // Selector 1 picks callNaviteData, the handler whose result the checks below look for in
    // ADCanvasInfo.
    const std::string good = std::string(1, '\x01') + R"({"adList":[{"adId":"x","creativeType":2,"imgUrlList":["u"]}]})";
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(good.data()), good.size());
    EXPECT_TRUE(ADCanvasInfo::Instance()->isShowing());
    EXPECT_EQ(ADCanvasInfo::Instance()->item().adId, "x");
}

}  // namespace
