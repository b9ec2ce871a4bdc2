# OCR of a sheet's picture (Tesseract), for drawings without a text layer;
# the sheet of a PDF page is rendered through poppler, safe on a worker.
# A library of its own: only what reads by OCR links Tesseract (and loads it).
pkg_check_modules(MERVO_TESSERACT REQUIRED IMPORTED_TARGET GLOBAL tesseract)
add_library(mervo_ocr STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Ocr.cpp ${CMAKE_CURRENT_LIST_DIR}/Ocr.h
  ${CMAKE_CURRENT_LIST_DIR}/ArkuszOcr.cpp ${CMAKE_CURRENT_LIST_DIR}/ArkuszOcr.h
  ${CMAKE_CURRENT_LIST_DIR}/CzytnikOcr.cpp ${CMAKE_CURRENT_LIST_DIR}/CzytnikOcr.h
)
target_link_libraries(mervo_ocr PUBLIC mervo_core PkgConfig::MERVO_TESSERACT PkgConfig::POPPLER_QT6)
