# OCR of a sheet's picture (Tesseract), for drawings without a text layer;
# the sheet of a PDF page is rendered through poppler, safe on a worker.
# A library of its own: only what reads by OCR links Tesseract (and loads it).
pkg_check_modules(MERVO_TESSERACT REQUIRED IMPORTED_TARGET GLOBAL tesseract)
add_library(mervo_ocr STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SlowaRysunku.cpp ${CMAKE_CURRENT_LIST_DIR}/SlowaRysunku.h
  ${CMAKE_CURRENT_LIST_DIR}/RozpoznawanieWymiarow.cpp ${CMAKE_CURRENT_LIST_DIR}/RozpoznawanieWymiarow.h
  ${CMAKE_CURRENT_LIST_DIR}/Ocr.cpp ${CMAKE_CURRENT_LIST_DIR}/Ocr.h
  ${CMAKE_CURRENT_LIST_DIR}/ArkuszOcr.cpp ${CMAKE_CURRENT_LIST_DIR}/ArkuszOcr.h
  ${CMAKE_CURRENT_LIST_DIR}/CzytnikOcr.cpp ${CMAKE_CURRENT_LIST_DIR}/CzytnikOcr.h
)
target_link_libraries(mervo_ocr PUBLIC mervo_core PkgConfig::MERVO_TESSERACT PkgConfig::POPPLER_QT6)

# Recognition with its text layer and OCR as a module the window loads the
# first time it reads a drawing. The core's objects it carries stay its own
# (not exported).
add_library(mervo_ocr_modul MODULE ${CMAKE_CURRENT_LIST_DIR}/ModulOcrWejscie.cpp)
target_include_directories(mervo_ocr_modul PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(mervo_ocr_modul PRIVATE mervo_ocr)
target_link_options(mervo_ocr_modul PRIVATE "LINKER:--exclude-libs,ALL")
set_target_properties(mervo_ocr_modul PROPERTIES
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
if(WIN32)
  set_target_properties(mervo_ocr_modul PROPERTIES PREFIX "")
endif()
add_dependencies(mervo_gui mervo_ocr_modul)
