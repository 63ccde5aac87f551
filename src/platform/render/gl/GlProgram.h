#pragma once
// One linked GLSL ES 3.00 program with its uniform locations looked up once.
// Needs a current GL context for its whole life.
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (and the compiler's message in error()) when either stage fails or the link does.
    // Attribute slots are bound by name before linking: aPosition 0, aNormal 1, aUV 2, aColor 3.
    bool Build(std::string_view vertexSource, std::string_view fragmentSource);
    const std::string& error() const { return error_; }

    unsigned id() const { return program_; }
    void Use() const;
    // -1 for a uniform the compiler dropped; GL ignores writes to -1.
    int Uniform(const char* name);

private:
    unsigned program_ = 0;
    std::string error_;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine
