#pragma once

#include <string>
#include <vector>

namespace Engine {

// The bones of a skinned mesh: node indices in the order of the mesh's bindposes, and the node at
// the top of the skeleton (-1 when the file names none: the first joint stands in).
struct ModelSkin {
    std::string name;
    std::vector<int> joints;
    int skeleton = -1;
};

}  // namespace Engine
