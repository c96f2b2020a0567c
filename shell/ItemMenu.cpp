// The item menu object; ItemMenu.h gives its entries, offsets and rules.
#include "shell/ItemMenu.h"

#include <sys/stat.h>

#include <algorithm>
#include <bitset>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ComLibrary.h"
#include "platform/ComObj.h"
#include "platform/DataObject.h"
#include "platform/Menu.h"
#include "platform/Registry.h"
#include "platform/Window.h"
#include "shell/Applications.h"
#include "shell/Clipboard.h"
#include "shell/ErrorBox.h"
#include "shell/FileInfo.h"
#include "shell/InstalledActions.h"
#include "shell/QtMenuPresenter.h"
#include "shell/ShellNamespace.h"
#include "shell/ShellRequests.h"
#include "shell/Trash.h"

namespace mirsek {
namespace {

// Where the Open With applications' offsets end and the installed actions' begin.
constexpr UINT ActionsStart = ItemMenuFixedBlock + ItemMenuApplicationSlots;

struct TFixedEntry {
  TItemMenuCommand Offset;
  const char* Text;
  const char* Verb;
  const char* Help;      // for one item
  // Empty where the entry is offered for a single item alone; Describe then falls back to Help.
  const char* HelpMany;  // for several
};

constexpr TFixedEntry FixedEntries[] = {
    {icOpen, QT_TRANSLATE_NOOP("mirsek::ItemMenu", "&Open"), "open",
     "Opens the item with the application for its type",
     "Opens each item with the application for its type"},
    {icOtherApplication, QT_TRANSLATE_NOOP("mirsek::ItemMenu", "Other &Application..."), "openwith",
     "Chooses another application to open the item with", ""},
    {icCut, QT_TRANSLATE_NOOP("mirsek::ItemMenu", "Cu&t"), "cut",
     "Marks the item to be moved by the next paste in a file manager",
     "Marks the items to be moved by the next paste in a file manager"},
    {icCopy, QT_TRANSLATE_NOOP("mirsek::ItemMenu", "&Copy"), "copy",
     "Marks the item to be copied by the next paste in a file manager",
     "Marks the items to be copied by the next paste in a file manager"},
    {icCopyLocation, QT_TRANSLATE_NOOP("mirsek::ItemMenu", "Copy &Location"), "copylocation",
     "Copies the item's path as text", "Copies the items' paths as text"},
    {icTrash, QT_TRANSLATE_NOOP("mirsek::ItemMenu", "Mo&ve to Trash"), "delete",
     "Moves the item to the trash", "Moves the items to the trash"},
    {icRename, QT_TRANSLATE_NOOP("mirsek::ItemMenu", "Rena&me..."), "rename", "Renames the item",
     ""},
    {icOpenContaining, QT_TRANSLATE_NOOP("mirsek::ItemMenu", "Open Containing &Folder"),
     "opencontaining", "Shows the folder that holds the item, with the item selected",
     "Shows the folders that hold the items, with the items selected"},
    {icProperties, QT_TRANSLATE_NOOP("mirsek::ItemMenu", "P&roperties"), "properties",
     "Shows the item's properties", "Shows the first item's properties"},
};

const TFixedEntry* FindFixed(UINT Offset) {
  for (const auto& E : FixedEntries)
    if (E.Offset == Offset) return &E;
  return nullptr;
}

// A label from a file as a menu text: "&" is no mnemonic there.
std::string MenuText(const std::string& Label) {
  // A doubled & is drawn as one: R&D becomes R&&D. Left single, it would vanish from the label and
  // underline the D.
  std::string Out;
  for (char C : Label) {
    if (C == '&') Out += '&';
    Out += C;
  }
  return Out;
}

HRESULT CopyText(const std::string& Text, char* Name, UINT Size) {
  if (Name == nullptr || Size == 0) return E_INVALIDARG;
  // A text too long for the buffer is cut to leave room for the closing zero: properties with a
  // Size of 5 gives prop. With a Size of 0 the subtraction would wrap round, hence the check
  // above.
  const std::size_t N = std::min<std::size_t>(Text.size(), Size - 1);
  Text.copy(Name, N);
  Name[N] = 0;
  return S_OK;
}

// Runs one of our entries: a failure is shown in the error box and answers E_FAIL.
template <class F>
HRESULT RunEntry(F&& Body) {
  // Because whatever Body throws is caught here, the entries report a failure simply by throwing
  // EShellRequest with the text to show.
  try {
    Body();
    return S_OK;
  } catch (const std::exception& E) {
    ShowErrorBox(MenuParentWindow(), E.what());
  } catch (...) {
    ShowErrorBox(MenuParentWindow(), "Unknown error");
  }
  return E_FAIL;
}

// The handlers registered for the items, each class once, in the order of their keys.
std::vector<CLSID> RegisteredHandlers(bool AllFolders) {
  // Handlers under * are asked for any selection, those for folders only when all the items are
  // folders.
  std::vector<std::string> Roots = {"*"};
  if (AllFolders) Roots.insert(Roots.end(), {"Folder", "Directory"});
  std::vector<CLSID> Out;
  for (const auto& Root : Roots) {
    const std::string Key = Root + "\\shellex\\ContextMenuHandlers";
    for (const auto& Name : RegSubKeyNames(HKEY_CLASSES_ROOT, Key)) {
      CLSID Id;
      const auto Value = RegReadString(HKEY_CLASSES_ROOT, Key + "\\" + Name, "");
      // The class stands in the key's default value or, failing that, is the key's own name. A key
      // where neither reads as a GUID is skipped.
      if (!(Value && TryStringToGUID(*Value, Id)) && !TryStringToGUID(Name, Id)) continue;
      // A class registered under several roots is kept at its first place, so its entries do not
      // appear twice.
      if (std::find(Out.begin(), Out.end(), Id) == Out.end()) Out.push_back(Id);
    }
  }
  return Out;
}

// Every command identifier in Menu and its submenus lies in [Low, High); separators and
// submenu items carry none. Submenus found are added to Subs.
bool IdsWithin(HMENU Menu, UINT Low, UINT High, std::vector<HMENU>& Subs, int Depth = 0) {
  // The limit ends the recursion on a menu nested very deeply or containing itself, and such a
  // menu counts as bad.
  if (Depth > 16) return false;
  for (const auto& Item : GetMenuItems(Menu)) {
    if (Item.IsSeparator()) continue;
    if (Item.SubMenu != nullptr) {
      // The submenu is noted before its contents are checked, so Subs may hold handles even when
      // the answer is false. AddHandler then drops them together with the handler.
      Subs.push_back(Item.SubMenu);
      if (!IdsWithin(Item.SubMenu, Low, High, Subs, Depth + 1)) return false;
    } else if (Item.Id < Low || Item.Id >= High) {
      return false;
    }
  }
  return true;
}

class TItemMenu : public TComObjectImpl<IContextMenu3> {
 public:
  // Paths must not be empty, since FPaths[0] and the first item's type are used later without a
  // check; CreateItemMenu sees to that. The types are found once here and serve the actions as
  // well as the application list.
  explicit TItemMenu(std::vector<std::string> Paths) : FPaths(std::move(Paths)) {
    FAllFolders = true;
    for (const auto& P : FPaths) {
      const std::string Type = MimeTypeOfFile(P).name().toStdString();
      FItems.push_back({P, Type});
      if (Type != "inode/directory") FAllFolders = false;
    }
  }

  // IContextMenu
  HRESULT QueryContextMenu(HMENU Menu, UINT Index, UINT First, UINT Last, UINT Flags) override {
    return ComGuard([&] {
      if (!IsMenu(Menu) || Last < First) return E_INVALIDARG;
      // The same object may be asked to fill a menu again, so all that the last filling left
      // behind goes first, the handlers included.
      Forget();
      FQueried = true;
      FFirst = First;
      FLast = Last;
      FMenu = Menu;
      FPos = Index;
      AddFixed(icOpen);
      SetMenuDefaultItem(Menu, First + icOpen, 0);
      // With CMF_DEFAULTONLY the caller wants nothing but the default item, so the costly parts,
      // actions and handlers, are not even looked for.
      if ((Flags & CMF_DEFAULTONLY) == 0) {
        AddOpenWith();
        Group();
        AddActions();
        Group();
        // The order of these calls is also the order of offsets: handlers come after AddActions
        // because their range begins behind the last action shown. Cut and the rest may follow, as
        // their offsets are fixed.
        AddHandlers(Flags);
        Group();
        AddFixed(icCut);
        AddFixed(icCopy);
        AddFixed(icCopyLocation);
        Group();
        AddFixed(icTrash);
        // Renaming happens in the caller's own view, so the entry appears only when the caller
        // says it can do that, and for one item.
        if ((Flags & CMF_CANRENAME) != 0 && FPaths.size() == 1) AddFixed(icRename);
        Group();
        AddFixed(icOpenContaining);
        AddFixed(icProperties);
      }
      FMenu = nullptr;
      // The code part of the answer is the highest offset in use plus one, not the number of
      // items. The caller uses it to place the next identifiers, so gaps between offsets must be
      // counted in.
      return MAKE_HRESULT(SEVERITY_SUCCESS, 0, FEnd);
    });
  }

  HRESULT InvokeCommand(CMINVOKECOMMANDINFO* Info) override {
    return ComGuard([&] {
      if (Info == nullptr || Info->cbSize < sizeof(CMINVOKECOMMANDINFO)) return E_INVALIDARG;
      UINT Offset = 0;
      // A verb is either an offset in the low word or a pointer to text. Text is looked up among
      // our entries, then among the verbs the handlers report, and at last offered to the handlers
      // directly.
      if (IS_INTRESOURCE(Info->lpVerb)) {
        Offset = LOWORD(reinterpret_cast<UINT_PTR>(Info->lpVerb));
      } else if (Info->lpVerb == nullptr) {
        return E_INVALIDARG;
      } else if (const auto Found = OffsetOfVerb(Info->lpVerb)) {
        Offset = *Found;
      } else if (const auto Theirs = HandlerOffsetOfVerb(Info->lpVerb)) {
        Offset = *Theirs;
      } else {
        return InvokeHandlerVerb(*Info);
      }
      if (THandler* H = HandlerAt(Offset)) {
        // A handler counts offsets from its own first entry. If its Start is 200, our offset 203
        // reaches it as 3. The change is made in a copy, so the caller's structure stays as it
        // was.
        CMINVOKECOMMANDINFO Passed = *Info;
        Passed.lpVerb = MAKEINTRESOURCEA(Offset - H->Start);
        return CallHandler([&] { return H->Menu->InvokeCommand(&Passed); });
      }
      return Invoke(Offset);
    });
  }

  HRESULT GetCommandString(UINT_PTR Offset, UINT Type, UINT* Reserved, char* Name,
                           UINT Size) override {
    return ComGuard([&] {
      // The offset is narrowed to UINT below, so larger values are refused first; otherwise
      // 0x100000000 would turn into 0 and name the wrong entry.
      if (Offset > 0xFFFF) return E_INVALIDARG;
      if (THandler* H = HandlerAt(static_cast<UINT>(Offset)))
        return CallHandler([&] {
          return H->Menu->GetCommandString(Offset - H->Start, Type, Reserved, Name, Size);
        });
      std::string Verb, Help;
      if (!Describe(static_cast<UINT>(Offset), Verb, Help)) return E_INVALIDARG;
      switch (Type) {
        case GCS_VERBA:
        case GCS_VERBW:
          return CopyText(Verb, Name, Size);
        case GCS_HELPTEXTA:
        case GCS_HELPTEXTW:
          return CopyText(Help, Name, Size);
        // Nothing is written for a validation: reaching this point means Describe has found the
        // entry.
        case GCS_VALIDATEA:
        case GCS_VALIDATEW:
          return S_OK;
        default:
          return E_INVALIDARG;
      }
    });
  }

  // IContextMenu2
  HRESULT HandleMenuMsg(UINT Msg, WPARAM WParam, LPARAM LParam) override {
    LRESULT Ignored = 0;
    return HandleMenuMsg2(Msg, WParam, LParam, &Ignored);
  }

  // IContextMenu3: our Open With submenu is filled here; the rest goes to the handlers.
  HRESULT HandleMenuMsg2(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT* Result) override {
    return ComGuard([&] {
      if (Result != nullptr) *Result = 0;
      switch (Msg) {
        case WM_INITMENUPOPUP: {
          const auto Sub = reinterpret_cast<HMENU>(WParam);
          // The null check matters because FOpenWith is null when no submenu was made, and a null
          // handle would then match it.
          if (Sub != nullptr && Sub == FOpenWith) {
            FillOpenWith();
            return S_OK;
          }
          // If no handler owns the submenu, OwnerOf gives null and the message goes to all of
          // them.
          return ForwardToHandlers(Msg, WParam, LParam, Result, OwnerOf(Sub));
        }
        case WM_MEASUREITEM: {
          const auto* M = reinterpret_cast<const MEASUREITEMSTRUCT*>(LParam);
          // Measuring and drawing concern a single item, so they go to the handler owning its
          // identifier. Without an owner the message is refused here, because a null handler would
          // mean all of them.
          THandler* H = M != nullptr ? HandlerOfId(M->itemID) : nullptr;
          return H == nullptr ? E_INVALIDARG : ForwardToHandlers(Msg, WParam, LParam, Result, H);
        }
        case WM_DRAWITEM: {
          const auto* D = reinterpret_cast<const DRAWITEMSTRUCT*>(LParam);
          THandler* H = D != nullptr ? HandlerOfId(D->itemID) : nullptr;
          return H == nullptr ? E_INVALIDARG : ForwardToHandlers(Msg, WParam, LParam, Result, H);
        }
        case WM_MENUCHAR:
          // The message does not say whose entry is meant, so each handler gets it.
          return ForwardToHandlers(Msg, WParam, LParam, Result, nullptr);
        default:
          return E_NOTIMPL;
      }
    });
  }

 private:
  // One accepted handler. Its offsets are Start up to but not including Start + Count, and
  // SubMenus lets OwnerOf route the opening of its submenus. Menu2 and Menu3 are null where the
  // handler lacks those interfaces.
  struct THandler {
    TComPtr<IContextMenu> Menu;
    TComPtr<IContextMenu2> Menu2;
    TComPtr<IContextMenu3> Menu3;
    UINT Start = 0;
    UINT Count = 0;
    std::vector<HMENU> SubMenus;
  };

  // --- filling

  bool Fits(UINT Offset) const { return Offset <= FLast - FFirst; }

  // The next item begins a new group: a separator goes before it, if anything stands above.
  void Group() { FSeparatorDue = FAddedAny; }

  void PutSeparatorIfDue() {
    if (FSeparatorDue) InsertMenuA(FMenu, FPos++, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    FSeparatorDue = false;
  }

  void AddItem(UINT Offset, const std::string& Text) {
    PutSeparatorIfDue();
    InsertMenuA(FMenu, FPos++, MF_BYPOSITION | MF_STRING, FFirst + Offset, Text.c_str());
    FAddedAny = true;
    // The maximum keeps FEnd right when a low fixed offset such as icCut is added after the higher
    // ones of actions and handlers.
    FEnd = std::max(FEnd, Offset + 1);
  }

  void AddFixed(TItemMenuCommand Offset) {
    if (!Fits(Offset)) return;
    AddItem(Offset, FindFixed(Offset)->Text);
    FShown.set(Offset);
  }

  // The submenu starts with "Other Application..." alone; the applications come in when it
  // opens, since finding them costs time.
  void AddOpenWith() {
    HMENU Sub = CreatePopupMenu();
    if (Sub == nullptr) return;
    if (FPaths.size() == 1 && Fits(icOtherApplication)) {
      InsertMenuA(Sub, 0, MF_BYPOSITION | MF_STRING, FFirst + icOtherApplication,
                  FindFixed(icOtherApplication)->Text);
      FShown.set(icOtherApplication);
    }
    PutSeparatorIfDue();
    if (InsertMenuA(FMenu, FPos, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(Sub),
                    QT_TRANSLATE_NOOP("mirsek::ItemMenu", "Open &With")) == 0) {
      DestroyMenu(Sub);
      FShown.reset(icOtherApplication);
      return;
    }
    ++FPos;
    FAddedAny = true;
    FOpenWith = Sub;
    FEnd = std::max(FEnd, std::min(ActionsStart, FLast - FFirst + 1));
  }

  void AddActions() {
    try {
      FActions = ActionsFor(FItems);
    } catch (const std::exception&) {
      FActions.clear();  // an unreadable action folder costs its actions, not the menu
    }
    std::size_t Shown = 0;
    for (; Shown < FActions.size() && Fits(ActionsStart + UINT(Shown)); ++Shown)
      AddItem(ActionsStart + UINT(Shown), MenuText(FActions[Shown].Label));
    // Actions that found no room are dropped, so ActionAt and ActionVerb deal with exactly those
    // in the menu.
    FActions.resize(Shown);
    FEnd = std::max(FEnd, ActionsStart + UINT(Shown));
  }

  void AddHandlers(UINT Flags) {
    std::vector<CLSID> Classes;
    try {
      Classes = RegisteredHandlers(FAllFolders);
    } catch (const std::exception&) {
      return;
    }
    if (Classes.empty()) return;
    TComPtr<IDataObject> Data(CreateDropListDataObject(FPaths));
    if (!Data) return;
    LPITEMIDLIST Folder = nullptr;
    // The first item's folder stands for the whole selection. If it cannot be parsed, the handlers
    // still run and get a null folder.
    if (FAILED(SHParseDisplayName(FolderOf(FPaths[0]).c_str(), nullptr, &Folder, 0, nullptr)))
      Folder = nullptr;
    for (const auto& Id : Classes) AddHandler(Id, Folder, Data.Get(), Flags);
    ILFree(Folder);
  }

  // One handler fills a menu of its own first, so that whatever it does, our entries stay;
  // its entries move into ours only when they all lie in its range.
  void AddHandler(const CLSID& Id, LPCITEMIDLIST Folder, IDataObject* Data, UINT Flags) {
    // The range starts behind everything given out so far. A handler that is turned down leaves
    // FEnd alone, so the next one is offered the same start.
    const UINT Start = std::max(FEnd, ActionsStart + UINT(FActions.size()));
    if (!Fits(Start)) return;
    THandler H;
    H.Start = Start;
    HMENU Scratch = CreatePopupMenu();
    if (Scratch == nullptr) return;
    const HRESULT Hr = CallHandler([&] {
      // The fixed order of COM menu extensions: create, Initialize with the items, then
      // QueryContextMenu. The first failure ends the lambda, and CallHandler turns an exception
      // into a failure too.
      TComPtr<IShellExtInit> Init;
      HRESULT R =
          CoCreateInstance(Id, nullptr, CLSCTX_INPROC_SERVER, IID_IShellExtInit, Init.PutVoid());
      if (FAILED(R)) return R;
      R = Init->Initialize(Folder, Data, nullptr);
      if (FAILED(R)) return R;
      H.Menu = Init.As<IContextMenu>();
      if (!H.Menu) return E_NOINTERFACE;
      return H.Menu->QueryContextMenu(Scratch, 0, FFirst + Start, FLast, Flags);
    });
    // On success the code is the handler's highest offset plus one. With FFirst 1, Start 200 and a
    // Count of 3, its identifiers must lie in 201 to 203, and FEnd becomes 203.
    const UINT Count = SUCCEEDED(Hr) ? HRESULT_CODE(Hr) : 0;
    bool Good = SUCCEEDED(Hr) && Count > 0 && Fits(Start + Count - 1) &&
                IdsWithin(Scratch, FFirst + Start, FFirst + Start + Count, H.SubMenus);
    const auto Items = GetMenuItems(Scratch);
    // A handler that added nothing but separators is treated as one that added nothing.
    Good = Good && std::any_of(Items.begin(), Items.end(),
                               [](const TMenuItemView& I) { return !I.IsSeparator(); });
    if (!Good) {
      DestroyMenu(Scratch);
      return;  // H releases the handler
    }
    PutSeparatorIfDue();
    for (const auto& Item : Items) {
      MENUITEMINFOA Info;
      Info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STRING;
      Info.fType = Item.Type;
      Info.fState = Item.State & ~MFS_DEFAULT;  // the default item is ours
      Info.wID = Item.Id;
      Info.hSubMenu = Item.SubMenu;
      Info.dwItemData = Item.Data;
      std::string Text = Item.Text;
      Info.dwTypeData = Text.data();
      // RemoveMenu detaches the item without destroying its submenu, so the submenu can move to
      // our menu and survive the DestroyMenu below. Position 0 is right each time, as the items
      // before it are already gone.
      RemoveMenu(Scratch, 0, MF_BYPOSITION);
      InsertMenuItemA(FMenu, FPos++, 1, &Info);
    }
    DestroyMenu(Scratch);
    FAddedAny = true;
    H.Count = Count;
    H.Menu2 = H.Menu.As<IContextMenu2>();
    H.Menu3 = H.Menu.As<IContextMenu3>();
    FEnd = Start + Count;
    // The handler is kept alive with the menu, since it still has to answer messages and carry out
    // its commands.
    FHandlers.push_back(std::move(H));
  }

  void FillOpenWith() {
    if (FAppsFilled || !IsMenu(FOpenWith)) return;
    FAppsFilled = true;
    const auto& Apps = EnsureApps();
    UINT Pos = 0;
    for (std::size_t I = 0; I < Apps.size(); ++I) {
      const UINT Offset = ItemMenuFixedBlock + UINT(I);
      if (I >= ItemMenuApplicationSlots || !Fits(Offset)) break;
      InsertMenuA(FOpenWith, Pos++, MF_BYPOSITION | MF_STRING, FFirst + Offset,
                  MenuText(Apps[I].Name).c_str());
    }
    if (Pos > 0 && GetMenuItemCount(FOpenWith) > int(Pos))
      InsertMenuA(FOpenWith, Pos, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    if (GetMenuItemCount(FOpenWith) == 0)
      InsertMenuA(FOpenWith, 0, MF_BYPOSITION | MF_STRING | MF_GRAYED, 0,
                  QT_TRANSLATE_NOOP("mirsek::ItemMenu", "No Common Application"));
  }

  // The applications for every item's type, in the order of the first one's.
  const std::vector<TApplication>& EnsureApps() {
    // An empty list is an answer as well. The optional tells it from a lookup not yet made, so the
    // search runs once per filling.
    if (FApps) return *FApps;
    std::vector<std::string> Types;
    for (const auto& I : FItems)
      if (std::find(Types.begin(), Types.end(), I.MimeType) == Types.end())
        Types.push_back(I.MimeType);
    std::vector<TApplication> Apps = AllApplicationsFor(Types[0]);
    for (std::size_t T = 1; T < Types.size(); ++T) {
      const auto Others = AllApplicationsFor(Types[T]);
      // Starting from the first type's list, whatever another type lacks is struck out. With A, B,
      // C for one type and C, A for the next, A, C remains.
      std::erase_if(Apps, [&](const TApplication& A) {
        return std::find(Others.begin(), Others.end(), A) == Others.end();
      });
    }
    FApps = std::move(Apps);
    return *FApps;
  }

  void Forget() {
    FHandlers.clear();
    FActions.clear();
    FApps.reset();
    FShown.reset();
    FOpenWith = nullptr;
    FAppsFilled = false;
    FEnd = 0;
    FAddedAny = FSeparatorDue = false;
  }

  // --- looking up

  // Fixed entries are there once the menu shows them; before any QueryContextMenu, those that
  // fit the selection may be invoked by verb or offset.
  bool FixedAvailable(UINT Offset) const {
    if (FindFixed(Offset) == nullptr) return false;
    // After a query, an entry that did not fit or was not offered cannot be invoked by its offset
    // either.
    if (FQueried) return FShown.test(Offset);
    return FPaths.size() == 1 || (Offset != icRename && Offset != icOtherApplication);
  }

  bool Describe(UINT Offset, std::string& Verb, std::string& Help) {
    const bool Many = FPaths.size() > 1;
    if (const TFixedEntry* E = FindFixed(Offset); E != nullptr && FixedAvailable(Offset)) {
      Verb = E->Verb;
      // The fixed entries without a text for several items use the one for a single item.
      Help = Many && *E->HelpMany != 0 ? E->HelpMany : E->Help;
      return true;
    }
    if (const TApplication* App = AppAt(Offset)) {
      Verb = "openwith:" + App->Id;
      Help = (Many ? "Opens the items with " : "Opens the item with ") + App->Name;
      return true;
    }
    if (const TInstalledAction* A = ActionAt(Offset)) {
      Verb = ActionVerb(Offset - ActionsStart);
      Help = "Runs \"" + A->Label + "\" on the " + (Many ? "items" : "item");
      return true;
    }
    return false;
  }

  const TApplication* AppAt(UINT Offset) {
    // Without our submenu no application has an entry, and the test also spares the lookup then.
    if (Offset < ItemMenuFixedBlock || Offset >= ActionsStart || !FOpenWith) return nullptr;
    const auto& Apps = EnsureApps();
    const std::size_t I = Offset - ItemMenuFixedBlock;
    return I < Apps.size() ? &Apps[I] : nullptr;
  }

  const TInstalledAction* ActionAt(UINT Offset) const {
    if (Offset < ActionsStart || Offset - ActionsStart >= FActions.size()) return nullptr;
    return &FActions[Offset - ActionsStart];
  }

  // "action:" and the file's name, with the action's number when its file has several.
  std::string ActionVerb(std::size_t Index) const {
    const std::string& File = FActions[Index].File;
    std::size_t Before = 0, Total = 0;
    // Counts the shown actions from the same file, in all and before this one. The second of three
    // from a.desktop becomes action:a.desktop#2, a lone one action:a.desktop.
    for (std::size_t I = 0; I < FActions.size(); ++I)
      if (FActions[I].File == File) {
        if (I < Index) ++Before;
        ++Total;
      }
    std::string Verb = "action:" + BaseName(File);
    if (Total > 1) Verb += "#" + std::to_string(Before + 1);
    return Verb;
  }

  std::optional<UINT> OffsetOfVerb(const std::string& Verb) {
    for (const auto& E : FixedEntries)
      if (SameText(Verb, E.Verb))
        return FixedAvailable(E.Offset) ? std::optional<UINT>(E.Offset) : std::nullopt;
    if (Verb.rfind("openwith:", 0) == 0 && FOpenWith) {
      const auto& Apps = EnsureApps();
      for (std::size_t I = 0; I < Apps.size() && I < ItemMenuApplicationSlots; ++I)
        if (Apps[I].Id == Verb.substr(9)) return ItemMenuFixedBlock + UINT(I);
    }
    for (std::size_t I = 0; I < FActions.size(); ++I)
      if (ActionVerb(I) == Verb) return ActionsStart + UINT(I);
    return std::nullopt;
  }

  THandler* HandlerAt(UINT Offset) {
    for (auto& H : FHandlers)
      if (Offset >= H.Start && Offset - H.Start < H.Count) return &H;
    return nullptr;
  }

  // Menu messages carry the full identifier, which starts at FFirst, whereas the rest of the class
  // works with offsets.
  THandler* HandlerOfId(UINT Id) { return Id >= FFirst ? HandlerAt(Id - FFirst) : nullptr; }

  THandler* OwnerOf(HMENU Sub) {
    for (auto& H : FHandlers)
      if (std::find(H.SubMenus.begin(), H.SubMenus.end(), Sub) != H.SubMenus.end()) return &H;
    return nullptr;
  }

  // --- calling handlers: whatever one does, it costs only its own answer

  template <class F>
  static HRESULT CallHandler(F&& Call) noexcept {
    try {
      return Call();
    } catch (...) {
      return E_FAIL;
    }
  }

  HRESULT ForwardToHandlers(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT* Result,
                            THandler* Only) {
    HRESULT Answer = E_NOTIMPL;
    // A null Only means each handler in turn. One that fails does not stop the rest, and the last
    // success becomes the answer; if none succeeds it stays E_NOTIMPL.
    for (auto& H : FHandlers) {
      if (Only != nullptr && &H != Only) continue;
      HRESULT Hr = E_NOTIMPL;
      if (H.Menu3) {
        Hr = CallHandler([&] { return H.Menu3->HandleMenuMsg2(Msg, WParam, LParam, Result); });
      } else if (H.Menu2) {
        Hr = CallHandler([&] { return H.Menu2->HandleMenuMsg(Msg, WParam, LParam); });
      }
      if (SUCCEEDED(Hr)) Answer = Hr;
    }
    return Answer;
  }

  // The offset of the handler entry whose verb this is.
  std::optional<UINT> HandlerOffsetOfVerb(const std::string& Verb) {
    for (const auto& H : FHandlers)
      for (UINT O = 0; O < H.Count; ++O) {
        char Buffer[MAX_PATH] = {};
        const HRESULT Hr = CallHandler([&] {
          // The handler is told of one byte less than there is, so the zeroed last byte ends the
          // text even if the handler fills its whole share.
          return H.Menu->GetCommandString(O, GCS_VERBA, nullptr, Buffer, sizeof Buffer - 1);
        });
        if (SUCCEEDED(Hr) && Buffer[0] != 0 && SameText(Buffer, Verb)) return H.Start + O;
      }
    return std::nullopt;
  }

  // A text verb nobody's entries carry: the first handler that carries it out.
  HRESULT InvokeHandlerVerb(const CMINVOKECOMMANDINFO& Info) {
    for (auto& H : FHandlers) {
      // A fresh copy for each try, so what one handler changes does not reach the next.
      CMINVOKECOMMANDINFO Passed = Info;
      const HRESULT Hr = CallHandler([&] { return H.Menu->InvokeCommand(&Passed); });
      if (SUCCEEDED(Hr)) return Hr;
    }
    return E_INVALIDARG;
  }

  // --- carrying out our entries

  HRESULT Invoke(UINT Offset) {
    if (FixedAvailable(Offset)) return InvokeFixed(static_cast<TItemMenuCommand>(Offset));
    if (const TApplication* App = AppAt(Offset)) {
      // The Id is copied because App points into FApps, which Forget clears if the menu is filled
      // again while the program is being started. The action below is copied for the same reason.
      const std::string Id = App->Id;
      return RunEntry([&] { LaunchApplication(Id, FPaths); });
    }
    if (const TInstalledAction* A = ActionAt(Offset)) {
      const TInstalledAction Action = *A;
      return RunEntry([&] { RunAction(Action, FItems); });
    }
    return E_INVALIDARG;
  }

  HRESULT InvokeFixed(TItemMenuCommand Command) {
    QWidget* Parent = MenuParentWindow();
    switch (Command) {
      case icOpen:
        return RunEntry([&] {
          // The first failure ends the loop, so later items are not opened. Moving to the trash
          // differs: it goes through all of them.
          for (const auto& P : FPaths)
            if (!ShellOpen(Parent, P)) throw EShellRequest("Could not open \"" + P + "\".");
        });
      case icOtherApplication:
        return RunEntry([&] {
          if (!ShellOpenWith(Parent, FPaths[0]))
            throw EShellRequest("Could not choose an application for \"" + FPaths[0] + "\".");
        });
      case icCut:
      case icCopy:
        return RunEntry([&] { CopyFilesToClipboard(FPaths, Command == icCut); });
      case icCopyLocation:
        return RunEntry([&] { CopyLocationToClipboard(FPaths); });
      case icTrash:
        return RunEntry([&] { TrashAll(); });
      case icRename:
        return S_OK;  // the caller renames in place
      case icOpenContaining:
        return RunEntry([&] {
          // Done admits each folder once: for /a/x, /a/y and /b/z the requests are made for /a/x
          // and /b/z.
          std::set<std::string> Done;
          for (const auto& P : FPaths)
            if (Done.insert(FolderOf(P)).second && !ShellShowInFolder(Parent, P))
              throw EShellRequest("Could not show the folder of \"" + P + "\".");
        });
      case icProperties:
        return RunEntry([&] {
          if (!ShowFileProperties(Parent, FPaths[0]))
            throw EShellRequest("Could not show the properties of \"" + FPaths[0] + "\".");
        });
    }
    return E_INVALIDARG;
  }

  // Every item is tried; the failures are reported together.
  void TrashAll() {
    std::string Failures;
    for (const auto& P : FPaths) {
      try {
        MoveToTrash(P);
      } catch (const std::exception& E) {
        // Messages are joined by line breaks and thrown as one, so RunEntry shows a single box
        // however many items fail.
        Failures += (Failures.empty() ? "" : "\n") + std::string(E.what());
      }
    }
    if (!Failures.empty()) throw EShellRequest(Failures);
  }

  // Set once in the constructor and never empty. FItems holds the same paths in the same order,
  // with their types.
  std::vector<std::string> FPaths;
  std::vector<TActionItem> FItems;
  bool FAllFolders = true;

  bool FQueried = false;
  // The caller's identifiers for our entries, both ends included; an identifier is FFirst plus an
  // offset.
  UINT FFirst = 0;
  UINT FLast = 0;
  UINT FEnd = 0;  // offsets in use: [0, FEnd)
  // The fixed entries in the menu as last filled; FixedAvailable consults it once FQueried is set.
  std::bitset<ItemMenuFixedBlock> FShown;
  HMENU FOpenWith = nullptr;  // belongs to the caller's menu
  bool FAppsFilled = false;
  std::optional<std::vector<TApplication>> FApps;
  std::vector<TInstalledAction> FActions;
  std::vector<THandler> FHandlers;

  // While QueryContextMenu fills the menu.
  HMENU FMenu = nullptr;
  // Where the next item goes in FMenu, moved on with each one inserted.
  UINT FPos = 0;
  bool FAddedAny = false;
  bool FSeparatorDue = false;
};

}  // namespace

HRESULT CreateItemMenu(const std::vector<std::string>& Paths, REFIID Riid, void** Object) {
  return ComGuard([&] {
    if (Object == nullptr) return E_POINTER;
    *Object = nullptr;
    if (Paths.empty()) return E_INVALIDARG;
    // The paths must be absolute, and a zero byte inside one is refused because C strings made
    // from it would end there and name another file.
    for (const auto& P : Paths)
      if (P.empty() || P[0] != '/' || P.find('\0') != std::string::npos) return E_INVALIDARG;
    auto* Menu = new TItemMenu(Paths);
    // This reference keeps the object alive through QueryInterface. After ObjRelease only the
    // caller's remains, and if the interface was refused the object goes away.
    Menu->ObjAddRef();
    const HRESULT Hr = Menu->QueryInterface(Riid, Object);
    Menu->ObjRelease();
    return Hr;
  });
}

}  // namespace mirsek
