// Our JSON reading and the game's writing convention: any text either fails with a message or reads
// into a record whose written form reads back to the same written form.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/reflect/FieldIO.h"
#include "engine/reflect/JsonRead.h"
#include "engine/reflect/Types.h"
#include "support/FuzzSetup.h"

namespace {

enum class Shape { Box = 0, Sphere = 1 };
ENGINE_ENUM_NAMES(Shape, {Shape::Box, "Box"}, {Shape::Sphere, "Sphere"})
enum class Marks { None = 0, Red = 1, Blue = 2 };
ENGINE_ENUM_NAMES(Marks, {Marks::None, "None"}, {Marks::Red, "Red"}, {Marks::Blue, "Blue"})
ENGINE_ENUM_FLAGS(Marks)

struct Leaf {
    std::string id;
    float value = 0.0f;
    int count = 0;
    template <class V>
    void Reflect(V& v) {
        v("id", id);
        v("value", value);
        v("count", count);
    }
};

// Every kind of field the records of the game and its saves use.
struct Everything {
    bool flag = false;
    int number = 0;
    float real = 0.0f;
    Shape shape = Shape::Box;
    Marks marks = Marks::None;
    std::string text;
    engine::NullableString maybe;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    glm::vec4 v4{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    std::vector<float> reals;
    std::vector<Leaf> leaves;
    engine::IdTable<Leaf> table;
    Leaf nested;
    template <class V>
    void Reflect(V& v) {
        v("flag", flag);
        v("number", number);
        v("real", real);
        v("shape", shape);
        v("marks", marks);
        v("text", text);
        v("maybe", maybe);
        v("v2", v2);
        v("v3", v3);
        v("v4", v4);
        v("rotation", rotation);
        v("reals", reals);
        v("leaves", leaves);
        v("table", table);
        v("nested", nested);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::PrepareOnce(false);
    const std::string text(fuzzsupport::AsText(data, size));
    engine::Json json;
    std::string error;
    if (engine::ParseJson(text, "input.json", json, error)) {
        // Whatever parses can be dumped again: the library's writer on a tree our reader made.
        (void)json.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    } else if (error.rfind("input.json: ", 0) != 0) {
        fuzzsupport::Fail("a JSON error that does not name its source");
    }
    Everything record;
    if (!engine::FromJsonText(text, record, "input.json", error)) {
        if (error.rfind("input.json", 0) != 0)
            fuzzsupport::Fail("a record error that does not name its source");
        return 0;
    }
    const std::string written = engine::ToJsonText(record);
    Everything again;
    if (!engine::FromJsonText(written, again, "written", error))
        fuzzsupport::Fail("written record does not read");
    // A rotation is normalised as it is read, so it may move by an ulp each time; no further.
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(again.rotation[i] - record.rotation[i]) <= 1e-6f))
            fuzzsupport::Fail("a rotation drifts");
    again.rotation = record.rotation;
    if (const std::string rewritten = engine::ToJsonText(again); rewritten != written) {
        std::fprintf(stderr, "written:   %s\nrewritten: %s\n", written.c_str(), rewritten.c_str());
        fuzzsupport::Fail("written record reads back differently");
    }
    return 0;
}
