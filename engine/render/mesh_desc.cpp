/*
 * Writes a mesh record out as one cache key text, and range-checks the counts of mesh records and
 * the texture name of materials, handing each check the key of the field it looks at.
 */
#include "engine/render/mesh_desc.h"

#include <algorithm>
#include <sstream>

#include "engine/core/asset_name.h"

namespace eng {

std::string MeshDesc::key() const {
    std::ostringstream k;
    k << kind << '|' << size.x << ',' << size.y << ',' << size.z << '|' << radius << '|' << height << '|' << segments << '|'
      << rings << '|' << width << '|' << thickness << '|' << uvScale << '|' << seed << '|' << lobes << '|' << lobeSegments << '|' << flatten << '|';
    for (const auto& p : path) k << p.x << ',' << p.y << ',' << p.z << ';';
    // The bar marks where the path ends and the banks begin: point (1,2,3) with bank 5 reads
    // 1,2,3;|5;| here.
    k << '|';
    for (float b : bank) k << b << ';';
    k << '|' << jitter << '|';
    for (const auto& p : profile) k << p.x << ',' << p.y << ';';
    return k.str();
}

void MeshDesc::check(const MeshDesc& d, const std::string& where) {
    checkRange(where + "/segments", d.segments, kMinSegments, kMaxSegments);
    checkRange(where + "/rings", d.rings, kMinRings, kMaxRings);
    checkRange(where + "/lobes", d.lobes, kMinLobes, kMaxLobes);
    checkRange(where + "/lobeSegments", d.lobeSegments, kMinSegments, kMaxSegments);
    checkRange(where + "/path", d.path.size(), 0, kMaxPathPoints);
    checkRange(where + "/profile", d.profile.size(), 0, kMaxProfilePoints);
    checkRange(where + "/jitter", d.jitter, 0, kMaxJitter);
    // The limit follows the path's own length, except that an empty path still allows one bank
    // value.
    checkRange(where + "/bank", d.bank.size(), 0, static_cast<double>(std::max<size_t>(d.path.size(), 1)));
}

void MaterialDesc::check(const MaterialDesc& d, const std::string& where) {
    if (!d.texture.empty()) checkAssetName(d.texture, where + "/texture");
}

}  // namespace eng
