// The shell layer's sources start here; this file keeps the library non-empty until they do.
namespace mirsek {
void ShellLayerAnchor() {}
}  // namespace mirsek
