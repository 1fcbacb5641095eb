// One picture's copies in the album's folder: made from the picture, or kept from an earlier
// run when the picture has not changed since.
#pragma once

#include "host/posix/outputfolder.h"
#include "host/posix/sourcepicture.h"
#include "web/manifest.h"
#include "web/webimage.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace web {

/// What became of one picture.
struct PictureCopies {
    /// Not started (after a fault stopped the album), made anew, kept from the earlier
    /// run, left out (it cannot be read), or stopped at a file that could not be written.
    enum class Outcome { not_started, made, kept, left_out, stopped };
    Outcome outcome = Outcome::not_started;
    std::string reason;          ///< why it was left out, or why the album stops
    std::string failed;          ///< the file of the folder that could not be written, when stopped
    host::FileStamp source;      ///< the picture's size and time
    long long written = 0;       ///< bytes of its copies
    std::vector<MadeFile> files; ///< what it left in the folder: its copy, then its thumbnail
};

/// The files an earlier run made of each picture (its copy, then its thumbnail), by the
/// picture's name; the pages, by their caption file's. Views of the manifest's own
/// listing, good while that is unchanged.
using EarlierCopies = std::unordered_map<std::string_view, std::vector<const MadeFile *>>;

/// The copies among the files of an earlier run's manifest. No error.
EarlierCopies earlier_copies(const std::vector<const MadeFile *> &before);

/// The kind of the picture name, by its ending (a name the listing takes). No error.
PictureKind picture_kind(std::string_view name);

/// The names of the copies of a picture whose own copy is not the picture's bytes: the name
/// its copy is given (copy) with ".jpeg" or ".png" (when png) put after it, and that in
/// thumbs/ for its thumbnail. The listing takes neither ending, so that these never meet a
/// JPEG's copy, which keeps its picture's name. No error.
std::string converted_name(std::string_view copy, bool png);

/// Every file that make_copies may leave of the picture name under the name copy: a JPEG's
/// copy and thumbnail; a GIF's own bytes or converted copy; a BMP's converted copy; each
/// converted one as a JPEG or a PNG, which only the decoding tells. No error.
std::vector<std::string> possible_files(std::string_view name, const std::string &copy);

/// Keeps the copies that earlier holds of the picture name of the current folder (pictures),
/// made under
/// the name copy (copy, or converted_name of it, and the same in thumbs/), when the picture is
/// the file it was, unchanged, and they are still there in folder as they were made: true,
/// and made says so. False when they are to be made. No error.
bool keep_current(const host::OutputFolder &folder, const host::SourceFolder &pictures,
                  const EarlierCopies &earlier, const std::string &name, const std::string &copy,
                  PictureCopies &made);

/// Makes the copies of the picture name of the current folder in folder with images, under
/// the name copy, each carrying the picture's time: a JPEG's, a BMP's and a large GIF's as
/// web copies (make_web_image), a small GIF's byte for byte with a still thumbnail. Says in
/// made what became of it. Returns false when a file of folder could not be written, which
/// stops the album; a picture that cannot be read is left out.
bool make_copies(const host::OutputFolder &folder, const ImageLibrary *images,
                 const std::string &name, const std::string &copy, PictureCopies &made);

} // namespace web
