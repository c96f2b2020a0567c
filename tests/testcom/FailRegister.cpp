// A server whose registration fails: its factory's entries can't be written.
#include "platform/ComObj.h"

namespace mirsek::testcom {
namespace {

class TNothing final : public TComObjectImpl<IUnknown> {};

class TFailingFactory final : public TComObjectFactory {
 public:
  using TComObjectFactory::TComObjectFactory;
  void UpdateRegistry(bool) override {
    throw EOleRegistrationError("no right to write the registry", E_ACCESSDENIED);
  }
};

const TFailingFactory Factory(ComServer(), &ComClass<TNothing>,
                              GuidLiteral("{8E1F5A62-3B4C-4D7E-9F10-A2B3C4D5E6F9}"), "",
                              "Mirsek test class that can't register", ciMultiInstance);

}  // namespace
}  // namespace mirsek::testcom

MIRSEK_COM_EXPORTS();
