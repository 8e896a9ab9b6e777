#pragma once
// A linked GL program built from the shared preamble, defines and the frame block.

#include <cstdint>
#include <string>
#include <string_view>

namespace tl {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; logs the driver's messages and returns false on failure.
    bool Build(std::string_view name, bool es, std::string_view defines, const char* vertex, const char* fragment);
    void Release();
    bool valid() const { return id_ != 0; }
    uint32_t id() const { return id_; }
    int Uniform(const char* name) const;  // -1 when absent (optimised away)
    void BindSampler(const char* name, int unit) const;

private:
    uint32_t id_ = 0;
    uint64_t context_ = 0;
};

}  // namespace tl
