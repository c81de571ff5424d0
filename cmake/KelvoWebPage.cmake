# kelvo_web_page(<program> [link options...]): makes the browser's build of
# a program a page, <program>.html with its .js, .wasm and, in .data, the
# sample archive at /sample.DAR; the pages' files alone land in site/.
function(kelvo_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".html"
                        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/site)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data/samples/sample.DAR@/sample.DAR"
    -sALLOW_MEMORY_GROWTH=1
    # Debian's Emscripten fails minifying the page; it is small anyway.
    -sMINIFY_HTML=0
    ${ARGN})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/data/samples/sample.DAR)
  kelvo_warnings(${target})
endfunction()
