#pragma once

// The language texts the code names by key, under names that say what they are. The texts
// themselves are in resources/languages/ (the German one is also built in); the keys of a
// dialog or page live with its class.
namespace TextKey {

inline constexpr int kProgramName = 11001;  // Morvane Tidewright
inline constexpr int kMaker = 11002;  // Morvane Software Solutions
inline constexpr int kNewFeedName = 12001;  // Feed
inline constexpr int kRootNode = 12005;  // Tidewright
inline constexpr int kNewArticleName = 14005;  // Article
inline constexpr int kAboutWebLink = 15001;  // Learn more about Tidewright
inline constexpr int kAboutMailLink = 15002;  // Ask our support
inline constexpr int kAboutTitle = 15003;  // About
inline constexpr int kAboutCopyright = 15004;  // Copyright (C) Morvane Software Solutions. All rights reserved.
inline constexpr int kAboutWeb = 15005;  // Web:
inline constexpr int kAboutMail = 15006;  // E-mail:
inline constexpr int kAboutOk = 15007;  // OK
inline constexpr int kAboutTranslatedBy = 15008;  // English translation by:
inline constexpr int kNotRss = 16001;  // This file is not a valid RSS feed.
inline constexpr int kNoUserFolder = 16002;  // Morvane Tidewright system error.\n\nNo user folder found!
inline constexpr int kNoNewVersion = 16004;  // No new version available.
inline constexpr int kNewVersion = 16005;  // New version available:
inline constexpr int kDownloadNewVersion = 16006;  // Do you want to download the new version?
inline constexpr int kTheFeed = 16007;  // The feed
inline constexpr int kHasChanged = 16008;  // has been changed.
inline constexpr int kSaveChanges = 16009;  // Save the current changes?
inline constexpr int kLoadError = 16012;  // Error while loading:
inline constexpr int kSaveError = 16013;  // Error while saving:
inline constexpr int kNoFtpServer = 16014;  // No FTP server given.
inline constexpr int kNoTemplates = 16016;  // No template files found.
inline constexpr int kScreenTooSmall = 16017;  // Morvane Tidewright needs a screen resolution of at least 800x600 pixel
inline constexpr int kTooFewColours = 16018;  // Morvane Tidewright needs a colour depth of at least 4 bits ( 16 colour
inline constexpr int kSearchForFile = 16020;  // Do you want to search for the file?
inline constexpr int kSaveBeforeUpload = 16021;  // Save the current changes before the upload?
inline constexpr int kCloseUnreadable = 16022;  // Cancel: close all further unreadable feeds without asking.
inline constexpr int kHtmlEditorError = 16024;  // Error in the HTML editor. Make sure that Qt WebEngine is installed.
inline constexpr int kReallyQuit = 16027;  // Do you really want to quit Tidewright?
inline constexpr int kSaveBeforePreview = 16028;  // Save the current changes before the preview?
inline constexpr int kExported = 16030;  // The file was exported:
inline constexpr int kRssFiles = 17001;  // RSS files (*.rss,*.xml,*.rdf)
inline constexpr int kAllFiles = 17002;  // All files (*.*)
inline constexpr int kStyleSheetFiles = 17003;  // Style sheet files (*.css,*.xsl,*.xslt)
inline constexpr int kNavigationPane = 18003;  // Navigation Pane
inline constexpr int kSupportMail = 20004;  // support@morvane.example
inline constexpr int kDefaultLanguage = 21001;  // en
inline constexpr int kDefaultDocs = 21002;  // https://cyber.harvard.edu/rss/rss.html
inline constexpr int kPubDateNow = 26015;  // Sets the publication date to the current time.
inline constexpr int kChangeDateNow = 26016;  // Sets the change date to the current time.
inline constexpr int kArticleDateNow = 30006;  // Sets the current time for this article.
inline constexpr int kNewGuid = 30007;  // Creates a GUID for this article.
inline constexpr int kFtpServerTab = 34001;  // FTP Server
inline constexpr int kProxyTab = 34002;  // Proxy Settings
inline constexpr int kClose = 34003;  // Close
inline constexpr int kUploadFinished = 34004;  // Upload finished.
inline constexpr int kUploadIncomplete = 34009;  // Upload finished. Not all files were uploaded.
inline constexpr int kBytesPerSecond = 39001;  // Byte/Sec
inline constexpr int kKilobytesPerSecond = 39002;  // KB/Sec
inline constexpr int kPercentOf = 39003;  // % of
inline constexpr int kCompleted = 39004;  // completed
inline constexpr int kSeconds = 39005;  // Sec
inline constexpr int kMinutes = 39006;  // Min
inline constexpr int kBytes = 39008;  // Bytes
inline constexpr int kKilobytes = 39009;  // KB
inline constexpr int kMegabytes = 39010;  // MB
inline constexpr int kCopied = 39011;  // copied
inline constexpr int kTo = 39013;  // to
inline constexpr int kCancellingTransfer = 39020;  // Cancelling the transfer
inline constexpr int kFileUpload = 39024;  // File Upload
inline constexpr int kTrustFingerprint = 39041;  // Do you want to trust this fingerprint for this server?
inline constexpr int kFeedInfoTab = 42001;  // Feed Info
inline constexpr int kStyleSheetTab = 42002;  // XML Style Sheet

}  // namespace TextKey
