; The installer for one user: no administrator rights, a folder of the user's own (so that the
; programs keep their side files beside themselves), a Start-menu entry for the README and an
; uninstaller that removes what it installed and the side files the programs made.
Unicode true
; A 64-bit installer for the 64-bit programs (and for a Wine without its 32-bit half).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define NAME "Lumetra Converter"
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\LumetraConverter"

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
InstallDirRegKey HKCU "${KEY}" "InstallLocation"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateDirectory "$SMPROGRAMS\${NAME}"
  CreateShortcut "$SMPROGRAMS\${NAME}\README.lnk" "$INSTDIR\README.txt"
  CreateShortcut "$SMPROGRAMS\${NAME}\Uninstall.lnk" "$INSTDIR\Uninstall.exe"
  WriteRegStr HKCU "${KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
!include "${REMOVALS}"
  ; The side files the programs keep beside themselves: recent list, counters, default project.
  Delete "$INSTDIR\lumetra-converter.log"
  Delete "$INSTDIR\lumetra-converter.ext"
  Delete "$INSTDIR\lumetra-converter.batch-korvane"
  Delete "$INSTDIR\lumetra-convert.log"
  Delete "$INSTDIR\lumetra-convert.ext"
  Delete "$INSTDIR\lumetra-convert.batch-korvane"
  Delete "$INSTDIR\Uninstall.exe"
  ; Only when empty: a document someone saved here stays.
  RMDir "$INSTDIR"
  RMDir "$LOCALAPPDATA\Programs"
  Delete "$SMPROGRAMS\${NAME}\README.lnk"
  Delete "$SMPROGRAMS\${NAME}\Uninstall.lnk"
  RMDir "$SMPROGRAMS\${NAME}"
  DeleteRegKey HKCU "${KEY}"
SectionEnd
