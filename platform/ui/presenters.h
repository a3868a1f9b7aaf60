#pragma once
// Presenters: the system screens a controller may bring up, passed down as one bundle. The window
// fills it with presenters that draw; tests and session scripts with RecordingPresenters, which
// keep everything presented and answer it.
//
//   RecordingPresenters recording(queue);
//   EditorController editor(recording.presenters());  …  recording.alerts.press("Cancel");

#include "platform/runloop/main_queue.h"
#include "platform/ui/activity_sheet.h"
#include "platform/ui/alert.h"
#include "platform/ui/document_menu.h"
#include "platform/ui/image_picker.h"
#include "platform/ui/mail_composer.h"
#include "platform/ui/photo_album.h"
#include "platform/ui/print_panel.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/url_opener.h"

namespace quorlith {

struct Presenters {
  AlertPresenter& alerts;
  ProgressHud& hud;
  ActivitySheetPresenter& activitySheet;
  PrintPanelPresenter& printPanel;
  MailComposer& mail;
  ImagePicker& imagePicker;
  DocumentMenuPresenter& documentMenu;
  UrlOpener& urls;
  PhotoAlbum& album;
};

struct RecordingPresenters {
  explicit RecordingPresenters(MainQueue& queue) : hud(queue), album(queue) {}
  RecordingPresenters(const RecordingPresenters&) = delete;
  RecordingPresenters& operator=(const RecordingPresenters&) = delete;

  Presenters presenters() {
    return {alerts, hud, activitySheet, printPanel, mail, imagePicker, documentMenu, urls, album};
  }

  RecordingAlertPresenter alerts;
  RecordingProgressHud hud;
  RecordingActivitySheet activitySheet;
  RecordingPrintPanel printPanel;
  RecordingMailComposer mail;
  RecordingImagePicker imagePicker;
  RecordingDocumentMenu documentMenu;
  RecordingUrlOpener urls;
  FolderPhotoAlbum album;  // the album folder of Paths::photoAlbum()
};

}  // namespace quorlith
