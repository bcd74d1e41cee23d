#include "engine/render/mesh_desc.h"

#include <sstream>

namespace eng {

std::string MeshDesc::key() const {
    std::ostringstream k;
    k << kind << '|' << size.x << ',' << size.y << ',' << size.z << '|' << radius << '|' << height << '|' << segments << '|'
      << rings << '|' << width << '|' << thickness << '|' << uvScale << '|' << seed << '|';
    for (const auto& p : path) k << p.x << ',' << p.y << ',' << p.z << ';';
    k << '|';
    for (float b : bank) k << b << ';';
    return k.str();
}

}  // namespace eng
