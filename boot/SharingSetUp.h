#pragma once
// The program's sharing: the platform's screenshots and share sheet
// (DeviceSharing, made once and kept for the process), and the scene's share
// service over the main screens, with its flash on top of the dialogs.
//
// Threading: main thread.

#include "platform/DeviceSharing.h"

class DataManager;
class GameScreenManager;
class ShareService;

namespace BootSharing {

// Registers the sharing components for blueprints. Idempotent.
void RegisterTypes();
// What only the device has (its share sheet, its clipboard); the program
// sets it before the screens start. A later call replaces it.
void SetDevice(Moorfield::Services::Sharing::DeviceSharing::Device device);
// The platform's sharing, made on first use and installed as the port.
Moorfield::Services::Sharing::DeviceSharing& Sharing();
// Makes the share service under the screens' effects container, set up
// with the platform, the screens and the game data's texts; null (logged)
// when its blueprint is not loaded or cannot be made.
ShareService* Install(GameScreenManager& screens, const DataManager* (*data)());

}  // namespace BootSharing
