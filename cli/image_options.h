// The image command's options: how a picture is converted and where the result goes.
#pragma once
#include <string>
#include <vector>

#include "tarnwick/image_convert.h"

namespace tarnwick::cli {

struct ImageInvocation {
    image::ConvertOptions options;
    bool binary = false;  // --binary: three binary files instead of BASIC data lines
    std::string label;    // --label ("" = made from the picture's file name)
};

// Parses the arguments after "image" into `image`, the picture into `source` and --output into
// `output`; "" on success, else what is wrong. --help sets `help`.
std::string ParseImageArguments(const std::vector<std::string>& arguments, ImageInvocation& image, std::string& source,
                                std::string& output, bool& help);

// The image command's lines of the usage text (also shown by tarnwick image --help).
std::string ImageUsageText();

}  // namespace tarnwick::cli
