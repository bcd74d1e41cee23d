// A mesh renderer's description as scene files write it: {"mesh": {...}, "materials": [...]},
// read and turned into its mesh and materials by the render system.
#include "engine/core/json_file.h"
#include "engine/render/mesh_desc.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static eng::Engine engine(eng::EngineDef{TARVOLT_SOURCE_DIR "/assets", "", false});
    engine.log().clear();
    try {
        const eng::json doc = eng::parseJsonText(fuzz::text(data, size));
        if (!doc.is_object()) return 0;
        eng::LoadContext ctx;
        eng::MeshDesc mesh;
        std::vector<eng::MaterialDesc> materials;
        if (auto m = doc.find("mesh"); m != doc.end()) eng::readRecord(*m, mesh, ctx, "/mesh");
        if (auto m = doc.find("materials"); m != doc.end()) eng::FieldCodec<std::vector<eng::MaterialDesc>>::read(*m, materials, ctx, "/materials");
        eng::RenderSystem render(engine, std::make_unique<eng::NullRenderer>(engine.log()), nullptr);
        (void)render.meshFor(mesh);
        for (const auto& material : materials) (void)render.materialFor(material);
    } catch (const eng::DataError&) {
    }
    return 0;
}
