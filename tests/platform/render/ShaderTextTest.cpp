// The compacting of shader sources for the browser build: what it drops must
// never change what the GLSL compiler reads.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/render/ShaderText.h"

namespace {

std::string Compacted(std::string_view source) {
  std::string out(eng::shader_text::Compact(source, nullptr), '\0');
  eng::shader_text::Compact(source, out.data());
  return out;
}

TEST(ShaderTextTest, DropsCommentsAndBlanksButKeepsTokensApart) {
  const struct {
    const char* source;
    const char* compact;
  } cases[] = {
      {"#version 300 es\nprecision highp float;\n", "#version 300 es\nprecision highp float;"},
      {"  vec3 n = normalize(vNormal);  // per pixel\n  x = 1.0;\n", "vec3 n=normalize(vNormal);x=1.0;"},
      {"a = b /* half */ * 0.5;", "a=b*0.5;"},
      {"int/**/x;", "int x;"},
      // Signs that would fuse into another operator keep their blank.
      {"a - -b + +c", "a- -b+ +c"},
      {"x < -1.0 ? a : b", "x< -1.0?a:b"},
      {"return -d;", "return-d;"},
      {"float w = sin(q.x * 1.7 + uTime) *\n          sin(q.y);", "float w=sin(q.x*1.7+uTime)*sin(q.y);"},
      {"max(scale2, vec3(1e-12))", "max(scale2,vec3(1e-12))"},
      // Directives keep their own blanks and end at their line break, even
      // after code and with a comment on their line.
      {"#version 300 es // ES 3\nvoid main() {}\n", "#version 300 es\nvoid main(){}"},
      {"float a;\n  #define F (x)\n#define G(x) x\nF", "float a;\n#define F (x)\n#define G(x) x\nF"},
      {"// only a comment\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Compacted(c.source), c.compact) << c.source;
}

TEST(ShaderTextTest, CompactsWhileCompilingOnlyInTheBrowserBuild) {
  constexpr const char* kSource = "void main() {\n  // a note\n}\n";
  constexpr eng::shader_text::CompactSource<eng::shader_text::Compact(kSource, nullptr)> compact(kSource);
  EXPECT_STREQ(compact.text, "void main(){}");
#ifdef __EMSCRIPTEN__
  EXPECT_STREQ(ENG_SHADER("void main() {\n  // a note\n}\n"), "void main(){}");
#else
  EXPECT_STREQ(ENG_SHADER("void main() {\n  // a note\n}\n"), kSource);
#endif
}

}  // namespace
