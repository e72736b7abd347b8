#pragma once

namespace engine {

// The global texture resolution limit: mip level 0 is skipped `limit` times, so 1 loads
// textures at half size. 0..8.
class Textures {
public:
    static int GlobalMipmapLimit() { return _mipmapLimit; }
    static void SetGlobalMipmapLimit(int limit) { _mipmapLimit = limit < 0 ? 0 : (limit > 8 ? 8 : limit); }

private:
    static inline int _mipmapLimit = 0;
};

}  // namespace engine
