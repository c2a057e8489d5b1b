# The page's script modules as the bundler and the page's unit tests read them: page/*.js and
# facts.js, the facts that the backend's headers state, in one folder of the build.
set(KV_PAGE_SOURCES_DIR ${CMAKE_CURRENT_LIST_DIR}/page)
set(KV_PAGE_FACTS ${CMAKE_CURRENT_LIST_DIR}/web_events.h ${CMAKE_CURRENT_LIST_DIR}/web_page_facts.h ${CMAKE_CURRENT_LIST_DIR}/../graph/graph_state.h)
set(KV_PAGE_EVENTS ${CMAKE_CURRENT_LIST_DIR}/web_events.h)

# kv_stage_page(DIR OUT_VAR): the modules laid out in DIR; OUT_VAR names the files made there.
function(kv_stage_page dir out)
  file(GLOB sources CONFIGURE_DEPENDS ${KV_PAGE_SOURCES_DIR}/*.js)
  list(FILTER sources EXCLUDE REGEX "service_worker\\.js$")
  set(staged ${dir}/facts.js)
  foreach(f IN LISTS sources)
    get_filename_component(name ${f} NAME)
    list(APPEND staged ${dir}/${name})
  endforeach()
  add_custom_command(OUTPUT ${staged}
    COMMAND ${CMAKE_COMMAND} -DOUT=${dir} -DSRC=${KV_PAGE_SOURCES_DIR} -DEVENTS=${KV_PAGE_EVENTS}
            "-DFACTS=${KV_PAGE_FACTS}" -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/stage_page.cmake
    DEPENDS ${sources} ${KV_PAGE_EVENTS} ${KV_PAGE_FACTS} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/stage_page.cmake
    COMMENT "Page modules: ${dir}" VERBATIM)
  set(${out} ${staged} PARENT_SCOPE)
endfunction()
