// One picture's copies in the album's folder: made from the picture, or kept from an earlier
// run when the picture has not changed since.
#pragma once

#include "host/posix/outputfolder.h"
#include "host/posix/sourcepicture.h"
#include "web/manifest.h"
#include "web/webimage.h"

#include <map>
#include <string>
#include <string_view>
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

/// The files an earlier run made of each picture (its copy, then a JPEG's thumbnail), by the
/// picture's name; the pages, by their caption file's.
using EarlierCopies = std::map<std::string, std::vector<MadeFile>>;

/// The copies among the files of an earlier run's manifest. No error.
EarlierCopies earlier_copies(const std::vector<MadeFile> &before);

/// True when a JPEG's copies are made with the image library; a GIF's or BMP's are not.
/// No error.
bool is_jpeg(std::string_view name);

/// Keeps the copies that earlier holds of the picture name of the current folder, named copy
/// and thumbs/copy, when the
/// picture is the file it was, unchanged, and they are still there in folder as they were made,
/// that time: true, and made says so. False when they are to be made. No error.
bool keep_current(const host::OutputFolder &folder, const EarlierCopies &earlier,
                  const std::string &name, const std::string &copy, PictureCopies &made);

/// Makes the copies of the picture name of the current folder in folder, named copy and
/// thumbs/copy: a JPEG's with
/// images (which may be null for any other), a GIF's or BMP's byte for byte, each carrying
/// the picture's time. Says in made what became of it. Returns false when a file of folder
/// could not be written, which stops the album; a picture that cannot be read is left out.
bool make_copies(const host::OutputFolder &folder, const ImageLibrary *images,
                 const std::string &name, const std::string &copy, PictureCopies &made);

} // namespace web
