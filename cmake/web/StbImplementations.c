// The implementations of the stb headers the engine uses (the desktop links Debian's libstb).
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
// Last: stb_vorbis leaves short macro names behind that the others would trip on.
#include <stb/stb_vorbis.h>
