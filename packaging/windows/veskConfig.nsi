; The Windows installer of veskConfig: per machine, into Program Files\veskConfig.
; Built by scripts/package_windows.sh with Debian's makensis:
;   makensis -DVERSION=1.0.0.2 -DDIST=<the laid-out folder> -DFILES=<files.nsh>
;            -DUNFILES=<unfiles.nsh> -DICON=<app_icon.ico> -DOUTFILE=<setup.exe> veskConfig.nsi
; FILES and UNFILES are made from the laid-out folder: the uninstaller deletes exactly the
; files the installer wrote, never a whole folder it did not make.
; Silent: setup.exe /S [/PATH] [/D=folder]; uninstall.exe /S [/PURGE] (/PURGE also removes the
; connection choices stored under HKLM\SOFTWARE\Tavrelo\veskConfig).
Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
!ifndef COMPRESSOR
  !define COMPRESSOR "/SOLID lzma"
!endif
SetCompressor ${COMPRESSOR}

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include WinMessages.nsh

!define PRODUCT "veskConfig"
!define PUBLISHER "Tavrelo"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\veskConfig"
!define SETTINGS_KEY "SOFTWARE\Tavrelo\veskConfig"
!define ENVIRONMENT_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1049 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка ${PRODUCT}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© 2026 ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\veskConfig.exe"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Section "veskConfig" SecMain
  SectionIn RO
  ; An older version is removed first by its own uninstaller (which keeps the settings), so
  ; that files it had and this one has not do not stay behind.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    ExecWait '"$0\uninstall.exe" /S _?=$0'
    Delete "$0\uninstall.exe"
    RMDir "$0"
  ${EndIf}

  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\veskConfig.lnk" "$INSTDIR\veskConfig.exe" "" "$INSTDIR\veskConfig.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\veskConfig.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section /o "veskctl в PATH" SecPath
  Call AddToPath
SectionEnd

Section "Uninstall"
  ; The PATH entry first: it is recorded in the uninstall key.
  Call un.RemoveFromPath
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\veskConfig.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; The connection choices stay unless asked: /PURGE, or "Да" to the question.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PURGE" $1
  ${IfNot} ${Errors}
    Call un.RemoveSettings
  ${ElseIfNot} ${Silent}
    MessageBox MB_YESNO|MB_DEFBUTTON2 "Удалить и сохранённые настройки подключения?" /SD IDNO IDNO keep
    Call un.RemoveSettings
    keep:
  ${EndIf}
SectionEnd

Function un.RemoveSettings
  DeleteRegKey HKLM "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKLM "SOFTWARE\Tavrelo"
FunctionEnd

; veskctl.exe is alone in $INSTDIR\bin, so that the PATH entry brings no Qt DLLs into other
; programs' search. The system PATH is read whole or not changed: a value at the length limit
; of the installer's strings may have been cut, and writing it back would lose entries.
Function AddToPath
  ReadRegStr $0 HKLM "${ENVIRONMENT_KEY}" "Path"
  StrLen $1 $0
  StrLen $2 "$INSTDIR\bin"
  IntOp $1 $1 + $2
  ${If} $1 >= ${NSIS_MAX_STRLEN}
    MessageBox MB_OK|MB_ICONEXCLAMATION "Системная переменная PATH слишком длинная, она не изменена. Добавьте в неё вручную: $INSTDIR\bin" /SD IDOK
    Return
  ${EndIf}
  ${If} $0 == ""
    StrCpy $0 "$INSTDIR\bin"
  ${Else}
    StrCpy $0 "$0;$INSTDIR\bin"
  ${EndIf}
  WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" "$0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "PathEntry" "$INSTDIR\bin"
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
FunctionEnd

; Removes ";<entry>" (or a leading "<entry>;", or the whole value) from the system PATH, the
; entry being the one the installer recorded.
Function un.RemoveFromPath
  ReadRegStr $3 HKLM "${UNINSTALL_KEY}" "PathEntry"
  StrCmp $3 "" done
  ReadRegStr $0 HKLM "${ENVIRONMENT_KEY}" "Path"
  StrLen $1 $0
  IntOp $1 $1 + 1
  ${If} $1 >= ${NSIS_MAX_STRLEN}
    MessageBox MB_OK|MB_ICONEXCLAMATION "Системная переменная PATH слишком длинная, она не изменена. Удалите из неё вручную: $3" /SD IDOK
    Goto done
  ${EndIf}
  ; Walk the entries, keeping every one that is not the recorded entry.
  StrCpy $4 ""   ; the result
  StrCpy $5 "$0;"
  loop:
    StrCmp $5 "" write
    StrCpy $6 0
    find:
      StrCpy $7 $5 1 $6
      StrCmp $7 ";" found
      IntOp $6 $6 + 1
      Goto find
    found:
    StrCpy $8 $5 $6          ; the entry
    IntOp $6 $6 + 1
    StrCpy $5 $5 "" $6       ; the rest
    StrCmp $8 $3 loop
    StrCmp $8 "" loop
    ${If} $4 == ""
      StrCpy $4 $8
    ${Else}
      StrCpy $4 "$4;$8"
    ${EndIf}
    Goto loop
  write:
  StrCmp $4 $0 done
  WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" "$4"
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  done:
FunctionEnd

Function .onInit
  SetShellVarContext all
  SetRegView 64
  ; /PATH in a silent install selects the optional section.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PATH" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecPath} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

