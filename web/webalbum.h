// snapleaf --web DIR ROOT: the album for visitors, made in the folder DIR from the pictures
// and ROOT.txt of the current folder.
#pragma once

#include "album/run.h"
#include "web/captionsnapshot.h"

#include <string>

namespace web {

/// Checks ROOT.txt as --check does, with run, and prints its findings on standard output; writes
/// into dir, made when missing, a web copy of each captioned JPEG (and its thumbnail), a copy of
/// each captioned GIF and BMP, the pages and the manifest; keeps the copies of unchanged pictures
/// from an earlier run and removes the files of that run no longer in the album; shows the progress
/// on standard error when it is a terminal and ends with a summary line on standard output. Ends
/// the program with 0 when everything matched and every copy was made; 1 when the check found
/// anything or a picture was left out (with "snapleaf: NAME: reason" on standard error); 2 after a
/// complaint on standard error when the album cannot be made: dir is the current folder, the
/// caption file cannot be read, the folder cannot be listed, or a file of dir cannot be written
/// (every file finished before stays whole).
/// The check and the pages read ROOT.txt from one snapshot of its bytes, taken by snapshot.
[[noreturn]] void make_web_album(album::Run &run, CaptionSnapshot &snapshot, const std::string &dir,
                                 const std::string &root);

} // namespace web
