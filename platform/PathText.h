// Paths as bytes: where the folder ends and the name begins. A path is split at its last "/";
// the bytes on either side are kept as they are, UTF-8 or not, and nothing here asks the file
// system. Every part of the program splits and joins paths here, so that they all agree on the
// root and on a path without a "/".
#pragma once

#include <string>
#include <string_view>

namespace mirsek {

// The folder as it stands in the path, its trailing "/" kept: "/a/b/c" -> "/a/b/", "/c" -> "/",
// "/a/" -> "/a/"; empty when Path holds no "/". FolderPrefix(P) + BaseName(P) is always P.
std::string FolderPrefix(std::string_view Path);
// The folder that holds the entry, without a trailing "/" unless it is the root:
// "/a/b/c" -> "/a/b", "/c" -> "/"; empty when Path holds no "/".
std::string FolderOf(std::string_view Path);
// What follows the last "/": "/a/b/c" -> "c", "c" -> "c", "/a/" -> "".
std::string BaseName(std::string_view Path);
// Name in Folder with one "/" between them, the folder's own trailing "/" counting:
// ("/a", "b") and ("/a/", "b") -> "/a/b", ("/", "b") -> "/b". An empty folder is the root.
std::string JoinPath(std::string_view Folder, std::string_view Name);

}  // namespace mirsek
