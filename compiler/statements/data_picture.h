// DATAFILE of a PNG picture: converted on every compile into tile patterns under the line's
// label, with PALETTE and MAP naming labels of their own for the colours and the map.
#pragma once
#include <string>

#include "core/compile_state.h"

namespace tarnwick {

// A .png file named without BIN is converted; every other file keeps DATAFILE's meaning.
bool IsPictureFile(const std::string& name);

// Writes the converted picture at `path` into the data area; the arguments after the file name
// are still to be taken.
void GenerateDataPicture(CompileState& state, const std::string& path, const std::string& name);

// Label pre-pass: enters the labels that the DATAFILE statements of the line name.
void EnterPictureLabels(CompileState& state);

}  // namespace tarnwick
