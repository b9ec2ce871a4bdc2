# OCR of a sheet's picture (Tesseract), for drawings without a text layer;
# the sheet of a PDF page is rendered through poppler, safe on a worker.
pkg_check_modules(MERVO_TESSERACT REQUIRED IMPORTED_TARGET GLOBAL tesseract)
target_sources(mervo_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Ocr.cpp ${CMAKE_CURRENT_LIST_DIR}/Ocr.h
  ${CMAKE_CURRENT_LIST_DIR}/ArkuszOcr.cpp ${CMAKE_CURRENT_LIST_DIR}/ArkuszOcr.h
)
target_link_libraries(mervo_core PUBLIC PkgConfig::MERVO_TESSERACT PkgConfig::POPPLER_QT6)
