/*
 * Runs the fuzz entry for language files over a fixed list of awkward inputs, so an ordinary test
 * run covers them without a fuzzing build. The entry checks its own results and aborts the process
 * on a broken guarantee, so a failure shows up as a crash of the test program, not as a failed
 * expectation.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(LanguageFileFuzz, NastyInputsNeverCrashOrChangeMeaning) {
    const std::vector<std::string> corpus = {
        "", "<", "<Language", "<Language/>", "<Language ID=\"\"/>", "<Language ID=\"-0\"/>",
        "<Language ID=\"2147483647\"/>", "<Language ID=\"-2147483648\"/>", "<Language ID=\"2147483648\"/>",
        "<Language ID=\"+5\" LANG=\"a&amp;b\"/>", "<Language ID=\" 1\"/>",
        "<Language ID=\"1\"><T key=\"a\"/><T key=\"\">x</T><T>no key</T></Language>",
        "<Language ID=\"1\"><T key=\"k\"><a>one<b>two</b></a>three<![CDATA[<four>]]></T></Language>",
        "<Language ID=\"1\"><T key=\"k\">&#13;&#10;&#9;&#0;</T></Language>",
        "<Language ID=\"1\"><T key=\"k&#10;\">\r\n\r</T></Language>",
        "<Language ID=\"1\"><T key=\"k\">&unknown;</T></Language>",
        "<!DOCTYPE x [<!ENTITY a \"b\">]><Language ID=\"1\"><T key=\"k\">&a;</T></Language>",
        "<?xml version=\"1.0\" encoding=\"utf-16\"?><Language ID=\"1\"/>",
        "\xef\xbb\xbf<Language ID=\"1\"><T key=\"k\">bom</T></Language>",
        "<Language ID=\"1\"><T key=\"k\">\xff\xfe\x80</T></Language>",
        std::string("<Language ID=\"1\"><T key=\"k\">a") + '\0' + "b</T></Language>",
        "<Language ID=\"1\">" + std::string(2000, '<') + "</Language>",
        "<Language ID=\"1\">" + std::string(500, ' ') + "<T key=\"k\">  </T></Language>",
        "<Language ID=\"1\"><T key=\"k\">x</T></Language><Second/>",
        "<Language ID=\"1\" ID=\"2\"/>",
    };
    // Data and size are passed together because one input contains a zero byte, and a C string
    // would end there.
    for (const std::string& text : corpus)
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // The entry switches log echo off on each call, so it is turned back on for tests that follow
    // in the same program.
    tl::Log::SetEcho(true);
    SUCCEED();
}

}  // namespace
