/*
 * Compiles, links and draws with the engine's shaders in real GL contexts, once for OpenGL ES 3.0
 * and once for desktop 3.3 core. The parameterised tests open a context of the given flavour,
 * check that it is the kind asked for, then build the shader sources or draw the showcase frame
 * and read it back. A last test feeds in a faulty shader and checks the error text.
 */
#include "GlTestContext.h"

#include "engine/render/ShaderProgram.h"
#include "tests/engine/render/Showcase.h"

#include <gtest/gtest.h>

#include <set>

namespace gb {
namespace {

struct FlavourCase {
    const char* name;
    GlFlavour flavour;
    bool es;
};

// GoogleTest finds this overload by argument type and prints the case by name in its messages.
void PrintTo(const FlavourCase& c, std::ostream* os) {
    *os << c.name;
}

class ShaderCompile : public ::testing::TestWithParam<FlavourCase> {};

// Mesa gives a 4.5 context when 3.3 is asked for, so only the ES 3.0 compile proves no newer feature slipped
// in; the desktop compile proves the same text is valid 3.30 core.
TEST_P(ShaderCompile, EveryShaderCompilesAndLinks) {
    test::GlTestContext gl = test::GlTestContext::open(64, 64, GetParam().flavour);
    ASSERT_TRUE(gl.window) << gl.error;
    EXPECT_EQ(gl::isDesktop(), !GetParam().es);
    for (const ShaderSource& source : ShaderSources::all()) {
        ShaderProgram program;
        std::string error;
        // An expectation rather than an assertion, so one failing shader does not hide errors in
        // those after it.
        EXPECT_TRUE(program.build(source, GetParam().es, error)) << error;
    }
}

TEST_P(ShaderCompile, TheRendererDrawsAFrame) {
    test::GlTestContext gl = test::GlTestContext::open(320, 180, GetParam().flavour);
    ASSERT_TRUE(gl.renderer) << gl.error;
    EXPECT_EQ(gl.renderer->es(), GetParam().es);
    test::drawShowcase(*gl.renderer, 0.0f);
    test::Picture p;
    ASSERT_TRUE(p.read(*gl.renderer));
    std::set<std::uint32_t> colours;
    // Packs red, green and blue into one number and leaves alpha out, so 255, 128, 0 becomes
    // 0xFF8000.
    for (std::size_t i = 0; i < p.rgba.size(); i += 4)
        colours.insert(p.rgba[i] << 16 | p.rgba[i + 1] << 8 | p.rgba[i + 2]);
    EXPECT_GT(colours.size(), 200u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Flavours, ShaderCompile,
                         ::testing::Values(FlavourCase{"Gles30", GlFlavour::Es30, true},
                                           FlavourCase{"Gl33Core", GlFlavour::Desktop33, false}),
                         [](const ::testing::TestParamInfo<FlavourCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST(ShaderCompile, ABrokenShaderNamesItselfAndItsStage) {
    test::GlTestContext gl = test::GlTestContext::open(64, 64);
    ASSERT_TRUE(gl.window) << gl.error;
    // The vertex stage is plain and valid; the undeclared word in the fragment stage is what must
    // be reported.
    const ShaderSource broken{"broken", "void main() { gl_Position = vec4(0.0); }", "void main() { oops; }"};
    ShaderProgram program;
    std::string error;
    EXPECT_FALSE(program.build(broken, false, error));
    EXPECT_NE(error.find("'broken' (fragment)"), std::string::npos) << error;
}

}  // namespace
}  // namespace gb
