#include "engine/NameIndex.h"

namespace mirsek {

struct TNameIndexSet::TImpl {
  TIndexSettings Settings;
  std::string CacheFolder;
};

TIndexSettings DefaultIndexSettings() { return {}; }
TIndexSettings ReadIndexSettings(const TIniFile&) { return DefaultIndexSettings(); }
std::vector<TIniEntry> IndexSettingsEntries(const TIndexSettings&) { return {}; }
std::string IndexCacheFolder() { return {}; }
std::string InstantMask(std::string_view Text) { return std::string(Text); }
std::string IndexFileName(const std::string& CacheFolder, const std::string&) { return CacheFolder; }

std::string_view TIndexHits::Name(std::size_t I) const { return FNames.c_str() + FHits[I].Name; }
std::string_view TIndexHits::Folder(std::size_t I) const { return FFolders[FHits[I].Folder]; }
std::string TIndexHits::Path(std::size_t I) const {
  return std::string(Folder(I)).append(Name(I));
}

TNameIndexSet::TNameIndexSet(TIndexSettings Settings, std::string CacheFolder)
    : FImpl(std::make_unique<TImpl>()) {
  FImpl->Settings = std::move(Settings);
  FImpl->CacheFolder = std::move(CacheFolder);
}
TNameIndexSet::~TNameIndexSet() = default;
const TIndexSettings& TNameIndexSet::Settings() const { return FImpl->Settings; }
const std::string& TNameIndexSet::CacheFolder() const { return FImpl->CacheFolder; }
bool TNameIndexSet::Load() { return false; }
void TNameIndexSet::Update(const std::atomic<bool>*) {}
void TNameIndexSet::Rebuild(const std::atomic<bool>*) {}
bool TNameIndexSet::Save() { return false; }
bool TNameIndexSet::LoadUpdateSave(const std::atomic<bool>*) { return false; }
bool TNameIndexSet::Covers(const std::string&) const { return false; }
TIndexHits TNameIndexSet::Query(const TIndexQuery&) const {
  TIndexHits H;
  H.Complete = false;
  return H;
}
TIndexChange TNameIndexSet::FolderChanged(const std::string&) { return {}; }
TIndexChange TNameIndexSet::RescanSubtree(const std::string&) { return {}; }
std::vector<std::string> TNameIndexSet::Folders() const { return {}; }
std::int64_t TNameIndexSet::NamesCount() const { return 0; }
std::int64_t TNameIndexSet::LastUpdate() const { return 0; }
std::uint64_t TNameIndexSet::Generation() const { return 0; }
bool TNameIndexSet::Dirty() const { return false; }
std::vector<TIndexRootStatus> TNameIndexSet::Status() const { return {}; }

}  // namespace mirsek
