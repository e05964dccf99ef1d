/*
 * Keeps a material's values as a list of named properties, each a texture, a colour or a float,
 * and mirrors _BaseMap, _Color and _ColorAdd into plain members. The setters write the list and
 * then bring those members up to date, so a change made to the list by another path needs
 * RefreshCache too. The getters search the list and fall back to a default when the name is absent
 * or holds another kind. ParseJson builds through the same setters and returns null at the first
 * bad field.
 */
#include "engine/render/Material.h"

#include "engine/reflect/Json.h"
#include "engine/reflect/JsonRead.h"

namespace engine {

const Material::Property* Material::Find(std::string_view property) const {
    for (const auto& p : props)
        if (p.name == property) return &p;
    return nullptr;
}

// Keeps names unique: setting a name again replaces its value, even with one of another kind. The
// 0.0f of a new entry lasts only until the caller assigns.
Material::Property& Material::FindOrAdd(std::string_view property) {
    for (auto& p : props)
        if (p.name == property) return p;
    props.push_back({std::string(property), 0.0f});
    return props.back();
}

// Starts from the defaults, so a property that is absent or of the wrong kind leaves no stale
// value behind. With _Color set to the number 1, the vec4 test fails and baseColor stays white.
void Material::RefreshCache() {
    baseMapTexture = nullptr;
    baseColor = glm::vec4(1.0f);
    addColor = glm::vec4(0.0f);
    for (const auto& p : props) {
        if (p.name == "_BaseMap") {
            if (auto* t = std::get_if<Asset<Texture>>(&p.value)) baseMapTexture = t->get();
        } else if (p.name == "_Color") {
            if (auto* c = std::get_if<glm::vec4>(&p.value)) baseColor = *c;
        } else if (p.name == "_ColorAdd") {
            if (auto* c = std::get_if<glm::vec4>(&p.value)) addColor = *c;
        }
    }
}

void Material::SetTexture(std::string_view property, Asset<Texture> texture) {
    FindOrAdd(property).value = std::move(texture);
    RefreshCache();
}

Asset<Texture> Material::GetTexture(std::string_view property) const {
    if (const Property* p = Find(property))
        if (auto* t = std::get_if<Asset<Texture>>(&p->value)) return *t;
    return {};
}

void Material::SetColor(std::string_view property, const glm::vec4& color) {
    Property& p = FindOrAdd(property);
    p.value = color;
    // These two members each depend on one property, so copying the colour gives what a full
    // refresh would. Any other name takes the refresh, because a colour stored under _BaseMap
    // replaces the texture and the cached pointer must be dropped.
    if (property == "_Color")
        baseColor = color;
    else if (property == "_ColorAdd")
        addColor = color;
    else
        RefreshCache();
}

glm::vec4 Material::GetColor(std::string_view property) const {
    if (const Property* p = Find(property))
        if (auto* c = std::get_if<glm::vec4>(&p->value)) return *c;
    // Matches the defaults in RefreshCache: white changes nothing when multiplied, zero nothing
    // when added.
    return property == "_Color" ? glm::vec4(1.0f) : glm::vec4(0.0f);
}

void Material::SetFloat(std::string_view property, float value) {
    FindOrAdd(property).value = value;
    RefreshCache();
}

float Material::GetFloat(std::string_view property) const {
    if (const Property* p = Find(property))
        if (auto* f = std::get_if<float>(&p->value)) return *f;
    return 0.0f;
}

// One instance, built on the first call and shared by all callers, so a change made through the
// pointer shows wherever it is used.
const std::shared_ptr<Material>& Material::Default() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("Lit");
        m->name = "Default";
        return m;
    }();
    return material;
}

std::shared_ptr<Material> Material::ParseJson(std::string_view text, const std::string& file,
                                              std::string& error) {
    Json root;
    // Qualified, because the plain name would find this class's own member instead of the free
    // function.
    if (!engine::ParseJson(text, file, root, error)) return nullptr;
    if (!root.is_object()) {
        error = file + ": expected a JSON object";
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    // Named, not a structured binding: clang 14 (the fuzz build) cannot capture bindings in a lambda.
    for (const auto& item : root.items()) {
        const std::string& key = item.key();
        const Json& value = item.value();
        auto fail = [&](const std::string& message) {
            error = file + ": " + key + ": " + message;
            return nullptr;
        };
        if (key == "shader") {
            if (!value.is_string()) return fail("expected a shader name");
            const std::string shader = value.get<std::string>();
            if (shader != "Lit" && shader != "Unlit" && shader != "UI/Default" && shader != "UI/Greyscale")
                return fail("unknown shader \"" + shader + "\" (Lit, Unlit, UI/Default, UI/Greyscale)");
            material->shader = shader;
        } else if (key == "transparent") {
            if (!value.is_boolean()) return fail("expected true or false");
            material->transparent = value.get<bool>();
        } else if (key == "name") {
            if (!value.is_string()) return fail("expected a string");
            material->name = value.get<std::string>();
        } else if (!key.empty() && key[0] == '_') {
            if (value.is_number()) {
                float number = 0.0f;
                if (!JsonToFloat(value, number)) return fail("number out of range for a float");
                material->SetFloat(key, number);
            } else if (value.is_string()) {
                std::string loadError;
                Asset<Texture> texture = Assets::Load<Texture>(value.get<std::string>(), &loadError);
                if (!texture) return fail(loadError);
                material->SetTexture(key, texture);
            } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
                // Alpha starts at 1, so [1, 0.5, 0] becomes (1, 0.5, 0, 1); a fourth number
                // overwrites it.
                glm::vec4 c(1.0f);
                for (size_t i = 0; i < value.size(); ++i) {
                    if (!JsonToFloat(value[i], c[static_cast<int>(i)]))
                        return fail("expected a colour of numbers");
                }
                material->SetColor(key, c);
            } else {
                return fail("expected a number, a colour [r, g, b, a] or a texture path");
            }
        } else {
            return fail("unknown field (shader, transparent, name, or a property starting with '_')");
        }
    }
    // Waits until all fields are read, since the name may come last; an empty name is replaced as
    // well.
    if (material->name.empty()) material->name = file;
    return material;
}

} // namespace engine
