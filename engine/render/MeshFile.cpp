/*
 * Turns mesh files into Mesh objects, reading the text and picking the JSON or OBJ parser by the
 * file's extension. Both parsers collect plain lists first and hand them to SetGeometry, which
 * checks indices and sizes and shades the result flat. JSON may then ask for smooth shading, which
 * puts the shared vertices back. A failure returns null and leaves no half-built mesh behind.
 */
#include <charconv>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/reflect/Asset.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/JsonRead.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Appends the field's entries to `out`, each an array of N numbers. A missing field counts as
// success and leaves `out` empty, which SetGeometry takes as "use the default".
template <int N>
bool ReadVectors(const Json& root, const char* field, std::vector<glm::vec<N, float>>& out,
                 const std::string& file, std::string& error) {
    if (!root.contains(field)) return true;
    const Json& list = root[field];
    if (!list.is_array()) {
        error = file + ": " + field + ": expected an array";
        return false;
    }
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& item = list[i];
        // Colours may leave out alpha: [1, 0, 0] becomes (1, 0, 0, 1), because `v` starts with
        // every component at 1.
        const bool colourWithoutAlpha = N == 4 && item.is_array() && item.size() == 3;
        if (!item.is_array() || (item.size() != N && !colourWithoutAlpha)) {
            error = file + ": " + field + "[" + std::to_string(i) + "]: expected " + std::to_string(N) +
                    " numbers";
            return false;
        }
        glm::vec<N, float> v(1.0f);
        for (size_t k = 0; k < item.size(); ++k) {
            if (!item[k].is_number()) {
                error = file + ": " + field + "[" + std::to_string(i) + "]: expected numbers";
                return false;
            }
            if (!JsonToFloat(item[k], v[static_cast<int>(k)])) {
                error = file + ": " + field + "[" + std::to_string(i) + "]: number out of range for a float";
                return false;
            }
        }
        out.push_back(v);
    }
    return true;
}

} // namespace

std::shared_ptr<Mesh> Mesh::ParseJson(std::string_view text, const std::string& file, std::string& error) {
    Json root;
    // The qualifier is needed: inside this member the plain name would find Mesh::ParseJson
    // itself.
    if (!engine::ParseJson(text, file, root, error)) return nullptr;
    if (!root.is_object()) {
        error = file + ": expected an object with \"vertices\" and \"triangles\"";
        return nullptr;
    }
    std::vector<glm::vec3> vertices, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    // ReadVectors accepts a missing field, so the one that is required is checked here.
    if (!root.contains("vertices")) {
        error = file + ": vertices: missing";
        return nullptr;
    }
    if (!ReadVectors<3>(root, "vertices", vertices, file, error) ||
        !ReadVectors<2>(root, "uvs", uvs, file, error) ||
        !ReadVectors<4>(root, "colors", colors, file, error))
        return nullptr;
    std::vector<uint32_t> triangles;
    const Json* tris = root.contains("triangles") ? &root["triangles"] : nullptr;
    if (!tris || !tris->is_array()) {
        error = file + ": triangles: expected an array of vertex indices";
        return nullptr;
    }
    for (size_t i = 0; i < tris->size(); ++i) {
        const Json& index = (*tris)[i];
        // 4294967296 as a 32-bit index would be vertex 0.
        if (!index.is_number_integer() || !std::in_range<uint32_t>(index.get<long long>())) {
            error = file + ": triangles[" + std::to_string(i) + "]: expected a vertex index";
            return nullptr;
        }
        // The test above also turns away negatives and fractions. Whether the index has a vertex
        // is checked later by SetGeometry, which knows the count.
        triangles.push_back(static_cast<uint32_t>(index.get<long long>()));
    }
    bool smooth = false;
    if (root.contains("smooth")) {
        if (!root["smooth"].is_boolean()) {
            error = file + ": smooth: expected true or false";
            return nullptr;
        }
        smooth = root["smooth"].get<bool>();
    }
    auto mesh = std::make_shared<Mesh>();
    std::string geometryError;
    // The lists are passed as copies because the smooth branch below needs the originals. No
    // normals are given, so the mesh comes out flat at this point.
    if (!mesh->SetGeometry(vertices, triangles, {}, uvs, colors, geometryError)) {
        error = file + ": " + geometryError;
        return nullptr;
    }
    // SetGeometry has already checked these lists, so they can replace the unwelded ones directly.
    // A quad of 4 vertices and 6 indices holds 6 vertices after SetGeometry and 4 again here.
    if (smooth) {
        // Keep the shared vertices and average the face normals around each.
        mesh->positions = std::move(vertices);
        mesh->indices = std::move(triangles);
        mesh->uvList = uvs.empty() ? std::vector<glm::vec2>(mesh->positions.size(), glm::vec2(0.0f)) : uvs;
        mesh->colorList =
            colors.empty() ? std::vector<glm::vec4>(mesh->positions.size(), glm::vec4(1.0f)) : colors;
        // Needs the shared positions and indices in place. It also replaces the normals left from
        // the flat version, which are one per triangle corner and no longer match, and switches
        // the mesh to smooth.
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
    }
    // The name is optional, and one that is not a string is skipped without an error.
    if (root.contains("name") && root["name"].is_string()) mesh->name = root["name"].get<std::string>();
    return mesh;
}

// Reads line by line and writes a new vertex for every triangle corner, because OBJ indexes
// positions and uvs separately while Mesh has one index for both.
std::shared_ptr<Mesh> Mesh::ParseObj(std::string_view text, const std::string& file, std::string& error) {
    std::vector<glm::vec3> objPositions;
    std::vector<glm::vec2> objUvs;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> triangles;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNumber = 0;
    // Takes lineNumber by reference, so the message names the line being read when it fails.
    auto fail = [&](const std::string& message) {
        error = file + ":" + std::to_string(lineNumber) + ": " + message;
        return nullptr;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream words(line);
        std::string kind;
        // Blank lines yield no word and are skipped along with comments.
        if (!(words >> kind) || kind[0] == '#') continue;
        if (kind == "v") {
            glm::vec3 p;
            if (!(words >> p.x >> p.y >> p.z)) return fail("expected three numbers after v");
            objPositions.push_back({-p.x, p.y, p.z}); // right-handed file, left-handed engine
        } else if (kind == "vt") {
            glm::vec2 t;
            if (!(words >> t.x >> t.y)) return fail("expected two numbers after vt");
            objUvs.push_back(t);
        } else if (kind == "f") {
            std::vector<std::pair<int, int>> corners; // position, uv (-1 when absent)
            std::string corner;
            while (words >> corner) {
                // OBJ counts from 1, which leaves 0 free to mean "no uv" in ti.
                int pi = 0, ti = 0;
                const char* s = corner.c_str();
                const char* end = s + corner.size();
                auto r = std::from_chars(s, end, pi);
                if (r.ec != std::errc()) return fail("bad face corner \"" + corner + "\"");
                // Reads the uv index only when something other than a second slash follows the
                // first: "3/7/2" gives uv 7, while "3//2" and "3" give none. The normal index is
                // not read.
                if (r.ptr < end && *r.ptr == '/' && r.ptr + 1 < end && r.ptr[1] != '/') {
                    if (std::from_chars(r.ptr + 1, end, ti).ec != std::errc())
                        return fail("bad face corner \"" + corner + "\"");
                }
                const int np = static_cast<int>(objPositions.size()), nt = static_cast<int>(objUvs.size());
                // Positive indices count from 1 and negative ones back from the latest entry: with
                // 8 positions read so far, 1 becomes 0 and -1 becomes 7. Index 0 becomes -1 and is
                // refused below. Only positions above this line in the file can be used.
                const int p = pi < 0 ? np + pi : pi - 1;
                const int t = ti == 0 ? -1 : (ti < 0 ? nt + ti : ti - 1);
                if (p < 0 || p >= np) return fail("vertex index " + std::to_string(pi) + " out of range");
                if (ti != 0 && (t < 0 || t >= nt))
                    return fail("uv index " + std::to_string(ti) + " out of range");
                corners.emplace_back(p, t);
            }
            if (corners.size() < 3) return fail("a face needs at least three corners");
            // The file's faces are counter-clockwise in a right-handed space; mirrored on x they must be
            // reversed to stay front-facing under the clockwise rule.
            for (size_t k = 1; k + 1 < corners.size(); ++k)
                for (size_t c : {size_t{0}, k + 1, k}) {
                    // Splits the polygon into a fan around its first corner, with the last two
                    // corners swapped: four corners give (0, 2, 1) and (0, 3, 2). A fan covers
                    // convex faces correctly.
                    triangles.push_back(static_cast<uint32_t>(vertices.size()));
                    vertices.push_back(objPositions[static_cast<size_t>(corners[c].first)]);
                    // Corners without a uv still push one, keeping this list as long as
                    // `vertices`, as SetGeometry requires.
                    uvs.push_back(corners[c].second >= 0 ? objUvs[static_cast<size_t>(corners[c].second)]
                                                         : glm::vec2(0.0f));
                }
        }
        // Other statements (vn, o, g, s, usemtl, mtllib) are ignored: the engine shades flat.
    }
    // A file without faces gives an empty mesh, not an error.
    auto mesh = std::make_shared<Mesh>();
    std::string geometryError;
    if (!mesh->SetGeometry(std::move(vertices), std::move(triangles), {}, std::move(uvs), {},
                           geometryError)) {
        error = file + ": " + geometryError;
        return nullptr;
    }
    return mesh;
}

std::shared_ptr<Mesh> Mesh::LoadFile(const std::string& file, std::string& error) {
    std::string text;
    if (!Assets::ReadText(file, text, error)) return nullptr;
    // The length test comes first because size() - 4 would wrap around on a shorter name. The
    // match is exact, so any ending other than lowercase ".obj" is read as JSON.
    const bool obj = file.size() >= 4 && file.compare(file.size() - 4, 4, ".obj") == 0;
    return obj ? ParseObj(text, file, error) : ParseJson(text, file, error);
}

} // namespace engine
